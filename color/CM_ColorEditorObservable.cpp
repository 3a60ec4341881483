/*
 * Creates the shared observable on first use and returns it thereafter.
 */
#include "color/CM_ColorEditorObservable.h"

CM_ColorEditorObservable& CM_ColorEditorObservable::Instance() {
    static CM_ColorEditorObservable observable;
    return observable;
}
