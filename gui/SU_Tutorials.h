#pragma once
#include "platform/UT_String.h"

#include <vector>

class QDomElement;

// One item the program offers to open: a tutorial movie or document, a sample, a help page or a
// web page, shown by its caption. Each new entry takes the next serial id of the run, which
// names its menu item; a copy keeps the id of the entry it copies.
class SU_Tutorial {
public:
    SU_Tutorial();
    // Caption and target from the first descendant elements "caption" and "target"; the target
    // goes through ResolvePath.
    explicit SU_Tutorial(const QDomElement& element);

    [[nodiscard]] int GetId() const noexcept { return m_id; }
    [[nodiscard]] const UT_String& GetCaption() const noexcept { return m_caption; }
    [[nodiscard]] const UT_String& GetTarget() const noexcept { return m_target; }
    // The target begins "http://" or "https://", case-sensitively.
    [[nodiscard]] bool IsWebTarget() const;
    // The target names a project file by its extension (false without a configuration).
    [[nodiscard]] bool IsProjectFile() const;
    // A web target, or a target naming something that exists.
    [[nodiscard]] bool IsValid() const;

    // "$TUTO" becomes the tutorials folder; with "$RES" ("$RES/" or "$RES" removed) the rest is
    // resolved as a resource path; any "$HELP" gives the help start page.
    [[nodiscard]] static UT_String ResolvePath(const UT_String& text);

private:
    int m_id;
    UT_String m_caption;
    UT_String m_target;
};

// A tutorial list file: the entries that apply to the interface language of the preferences
// (no "lang", an empty one or exactly that code), valid ones only, in file order, and the
// title of the last applying "name" element. A missing or broken file gives no entries and no
// title; nothing is reported.
class SU_Tutorials {
public:
    explicit SU_Tutorials(const UT_String& filePath);

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_entries.size()); }
    // Null when the index is not below the count.
    [[nodiscard]] const SU_Tutorial* At(int index) const;
    [[nodiscard]] const UT_String& GetTitle() const noexcept { return m_title; }

private:
    void Parse(const QDomElement& root);

    std::vector<SU_Tutorial> m_entries;
    UT_String m_title;
    UT_String m_language;
};
