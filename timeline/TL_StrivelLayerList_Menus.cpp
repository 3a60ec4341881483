// The context menus of the layers area and of the tracks area, assembled from menu items the
// list owns; each item stands for one action of the program's action table.
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_LayerKinds.h"

#include "platform/UT_LocalizedString.h"

#include <map>
#include <string>

// The submenus and the vectors filled by the Build methods are handed bare pointers to what lives
// in here, so this object has to outlive each menu built from it.
struct TL_StrivelLayerListMenus {
    explicit TL_StrivelLayerListMenus(TL_SimpleMenuItem& waveForms);

    // The item of an action id; a second item of the same action is named "id#2".
    TL_SimpleMenuItem* Item(const std::string& name) {
        // The name is the key, so asking twice gives the same item: "showalleffectsparameters"
        // sits in both display menus as one object, and "clearPegsSP" serves the layers menu as
        // well as the tracks menu.
        auto found = items.find(name);
        if (found == items.end()) {
            // For "editCut#2" the '#' is at index 7 and the action becomes "editCut". For a plain
            // "editCut" find returns npos, and substr then takes the whole name.
            const std::string action = name.substr(0, name.find('#'));
            // The item is made on first use. A std::map never moves its elements when others are
            // added, so pointers already given to menus stay valid; a container that relocates its
            // elements would break them. The id is widened character by character, which suits
            // plain ASCII ids only.
            found = items.emplace(name, TL_SimpleMenuItem(UT_String(action.begin(), action.end()))).first;
        }
        return &found->second;
    }
    static TL_MenuItem* Bar() { return TL_MenuSeparator::GetSeparator(); }
    // Items are added in the order of the list, and a nullptr entry stands for a separator bar.
    void Fill(TL_Menu& menu, std::initializer_list<const char*> names) {
        for (const char* name : names) menu.AddItem(name == nullptr ? Bar() : Item(name));
    }

    // Not owned and not part of the map: it is the item handed to the constructor, so its state is
    // kept by whoever holds it.
    TL_SimpleMenuItem* waveForms;
    // Declared before the menus on purpose to keep: members are destroyed in reverse order, so the
    // items still exist while the menus that point to them go away.
    std::map<std::string, TL_SimpleMenuItem> items;
    TL_Menu newMenu{UT_GetLocalizedString("IDS_TL_NEW", "TL_Strings")};
    TL_Menu arrange{UT_GetLocalizedString("IDS_TL_ARRANGE", "TL_Strings")};
    TL_Menu display{UT_GetLocalizedString("IDS_TL_DISPLAY", "TL_Strings")};
    TL_Menu lock{UT_GetLocalizedString("IDS_TL_LOCK", "TL_Strings")};
    // Carries the same title as display, but takes its place when no row is selected and holds
    // just the two switches that act on all effects.
    TL_Menu secondDisplay{UT_GetLocalizedString("IDS_TL_DISPLAY", "TL_Strings")};
    TL_Menu importImages{UT_GetLocalizedString("IDS_SUBMENU_IMPORT_IMAGES", "TL_Strings")};
    TL_Menu importAndVectorize{UT_GetLocalizedString("IDS_SUBMENU_IMPORT_AND_VECTORIZE", "TL_Strings")};
    TL_Menu exposure{UT_GetLocalizedString("IDS_SUBMENU_EXPOSURE", "TL_Strings")};
};

// The submenus are filled once here and reused for each context menu; the Build methods only
// choose among them.
TL_StrivelLayerListMenus::TL_StrivelLayerListMenus(TL_SimpleMenuItem& waveForms) : waveForms(&waveForms) {
    Fill(newMenu, {"addVectorElement", "addImageElement", "addSoundElement", "addMediaElement", nullptr,
                   "addCameraElement", "addPegElement", nullptr, "addColorFxElement", "addClipFxElement",
                   "addDropShadowFxElement", nullptr, "dopesheetAddElement"});
    Fill(arrange, {"elementBringToFront", "elementBringForward", "elementSendBackward", "elementSendToBack", nullptr,
                   "collapseexpand", "selectchildren", nullptr, "arrangeAttachtonextobject",
                   "arrangeDetachfromparent"});
    Fill(display, {"showHideSP", "showAllSP", "hideAllOthersSP", nullptr, "showeffectparameters",
                   "showalleffectsparameters", "hidealleffectsparameters", nullptr, "changeElementColor",
                   "changeElementBkcolor", "defaultElementColor"});
    Fill(secondDisplay, {"showalleffectsparameters", "hidealleffectsparameters"});
    Fill(lock, {"lockLock", "lockUnlock", "lockLockAll", "lockUnlockAll", "lockLockAllOthers"});
    // "SelectSourceTWAIN" is one shared item in both import menus. BuildTracksMenu offers one of
    // the two for a row, so it does not show up twice.
    Fill(importImages, {"dopesheetImportImages", nullptr, "MenuAcquireTWAIN", "SelectSourceTWAIN"});
    Fill(importAndVectorize, {"importFromFile", nullptr, "MenuAcquireAndVectorizeTWAIN", "SelectSourceTWAIN"});
    Fill(exposure, {"addExposure", "removeExposure", "dopesheetSetExposure1", "dopesheetSetExposure2",
                    "dopesheetSetExposure3", "dopesheetSetExposureCustom", "extendExposure"});
}

// The shared pointer remembers how to delete the struct from this place, where its definition is
// complete; code that merely holds the pointer gets by with a forward declaration.
std::shared_ptr<TL_StrivelLayerListMenus> TL_StrivelLayerList::MakeMenus(TL_SimpleMenuItem& waveForms) {
    return std::make_shared<TL_StrivelLayerListMenus>(waveForms);
}

void TL_StrivelLayerList::AddWaveformMenuItem(std::vector<TL_MenuItem*>& menu) { menu.push_back(&m_waveFormsItem); }

// Appends to the vector without clearing it, so entries already there stay in front. With several
// rows selected, the first one alone decides what is offered.
void TL_StrivelLayerList::BuildLayersMenu(std::vector<TL_MenuItem*>& menu) {
    TL_StrivelLayerListMenus& m = *m_menus;
    const std::int32_t first = FirstSelectedRow();
    // A negative row means nothing is selected: what remains are the commands that need no
    // element.
    if (first < 0) {
        menu.insert(menu.end(), {&m.newMenu, m.Bar(), &m.secondDisplay});
        return;
    }
    // A right click on an element's row selects it: the row's menu offers the new elements too,
    // placed beside it.
    menu.insert(menu.end(), {&m.newMenu, m.Bar(), &m.arrange, m.Bar(), &m.display, m.Bar(), &m.lock, m.Bar(),
                             m.Item("cloneColumn"), m.Item("duplicateElementSP"), m.Item("dopesheetDeleteElement"),
                             m.Item("dopesheetRenameElement"), m.Bar(), m.Item("clearPegsSP"), m.Bar(),
                             m.Item("insertElementAnnotation")});
    // A sound row offers its wave-form switch beside its own commands: the rows draw them while
    // it is checked.
    if (dynamic_cast<const TL_SoundLayer*>(GetLayer(first)) != nullptr)
        menu.insert(menu.end(), {m.Bar(), m.Item("editSound"), m.Item("modifyLipsync"), m.Item("stopAllSnd"),
                                 m.Bar(), m.waveForms});
}

void TL_StrivelLayerList::BuildTracksMenu(std::vector<TL_MenuItem*>& menu) {
    TL_StrivelLayerListMenus& m = *m_menus;
    const std::int32_t first = FirstSelectedRow();
    const TL_Layer* row = first < 0 ? nullptr : GetLayer(first);
    // Without a selected row nothing is appended, not even a separator.
    if (row == nullptr) return;
    // The kinds are tried one after the other and the first match wins. Drawing and media rows
    // share one branch, and the pointer kept here tells them apart further down.
    const auto* drawing = dynamic_cast<const TL_ElementLayer*>(row);
    if (drawing != nullptr || dynamic_cast<const TL_MediaLayer*>(row) != nullptr) {
        menu.insert(menu.end(), {m.Item("dopesheetAddNamedCells"), m.Item("insertBlankFrame"), m.Bar(), &m.exposure,
                                 m.Bar(), m.Item("createCycle"), m.Item("advancedCreateCycle"),
                                 m.Item("duplicateDrawingSP")});
        // Media rows get no import entries. For drawings the layer's type picks the submenu: a
        // bitmap layer imports images as they are, any other imports and vectorizes.
        if (drawing != nullptr)
            menu.insert(menu.end(), {m.Bar(), m.Item("importImageFromPlugin"),
                                     drawing->IsBitmapLayer() ? &m.importImages : &m.importAndVectorize});
        menu.insert(menu.end(), {m.Bar(), m.Item("insertKeyframe"), m.Item("removeKeyframe"), m.Item("clearPegsSP"),
                                 m.Bar(), m.Item("editCut#2"), m.Item("editCopy#2"), m.Item("editPaste#2"),
                                 m.Item("editDelete")});
    } else if (dynamic_cast<const TL_SoundLayer*>(row) != nullptr) {
        // The sound commands and the wave-form switch are the same objects as in the layers menu,
        // so a checked switch shows as checked in both.
        menu.insert(menu.end(), {m.Item("dopesheet_ImportSound"), m.Bar(), m.Item("changeStartFrame"), m.Bar(),
                                 m.Item("editCut#2"), m.Item("editCopy#2"), m.Item("editPaste#2"),
                                 m.Item("editDelete"), m.Bar(), m.Item("editSound"), m.Item("modifyLipsync"),
                                 m.Item("stopAllSnd"), m.Bar(), m.waveForms});
    } else if (dynamic_cast<const TL_PegLayer*>(row) != nullptr) {
        menu.insert(menu.end(), {m.Item("changeStartFrame"), m.Item("changeLoops"), m.Item("extendPegDuration"),
                                 m.Bar(), m.Item("insertKeyframe"), m.Item("removeKeyframe"), m.Item("clearPegsSP"),
                                 m.Bar(), m.Item("pegSetConstantInterval"), m.Item("pegSetNonConstantInterval")});
    } else if (const auto* effect = dynamic_cast<const TL_EffectLayer*>(row)) {
        // An effect without keyframes adds nothing to the menu, since these entries deal with its
        // keyframes and their timing.
        if (effect->HasKeyframes())
            menu.insert(menu.end(), {m.Item("changeStartFrame"), m.Item("changeDuration"), m.Item("changeLoops"),
                                     m.Bar(), m.Item("insertKeyframe"), m.Item("removeKeyframe"), m.Bar()});
    } else if (dynamic_cast<const TL_CameraLayer*>(row) != nullptr) {
        menu.insert(menu.end(), {m.Item("changeStartFrame"), m.Bar()});
    }
}
