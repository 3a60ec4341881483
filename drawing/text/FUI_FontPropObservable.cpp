/*
 * Keeps the shared observable in a function-local static, constructed on first use.
 */
#include "drawing/text/FUI_FontPropObservable.h"

FUI_FontPropObservable& FUI_FontPropObservable::instance() {
    static FUI_FontPropObservable observable;
    return observable;
}
