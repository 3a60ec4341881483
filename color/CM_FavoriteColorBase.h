#pragma once
#include "platform/CM_ColorRGBA.h"

// A holder of one favourite colour (a colour pot of the main window) as the undoable
// favourite-colour edit sees it: the edit reads the value, hands in another and tells the
// holder that its value changed. The holder outlives the commands that name it.
class CM_FavoriteColorBase {
public:
    virtual ~CM_FavoriteColorBase() = default;

    virtual void SetValue(const CM_ColorRGBA& value) = 0;
    [[nodiscard]] virtual CM_ColorRGBA GetValue() const = 0;
    virtual void ValueChanged() = 0;

protected:
    CM_FavoriteColorBase() = default;
    CM_FavoriteColorBase(const CM_FavoriteColorBase&) = default;
    CM_FavoriteColorBase& operator=(const CM_FavoriteColorBase&) = default;
};
