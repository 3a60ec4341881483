#pragma once

class UT_MessageHandler;

// Makes a handler current for the life of the scope and puts the previous one back when it
// ends. Scopes nest: main opens the outermost one, an importer an inner one around an import.
class UT_MessageHandlerScope {
public:
    explicit UT_MessageHandlerScope(UT_MessageHandler* handler) noexcept;
    ~UT_MessageHandlerScope();
    UT_MessageHandlerScope(const UT_MessageHandlerScope&) = delete;
    UT_MessageHandlerScope& operator=(const UT_MessageHandlerScope&) = delete;

private:
    UT_MessageHandler* m_previous = nullptr;
};
