#pragma once
#include "drawing/render/CCanvasObj.h"

class GR_GraphicOps;

// A canvas object that draws an object of another class through its Draw(GR_GraphicOps&);
// nothing while the object is null. The object is not owned.
template <class T>
class CCanvasObjAdapter : public CCanvasObj {
public:
    explicit CCanvasObjAdapter(T* object = nullptr) noexcept : m_object(object) {}
    void SetObject(T* object) noexcept { m_object = object; }
    [[nodiscard]] T* GetObject() const noexcept { return m_object; }
    void Draw(GR_GraphicOps& context) override {
        if (m_object != nullptr) m_object->Draw(context);
    }

private:
    T* m_object = nullptr;
};

// A canvas object that calls a chosen member function of an object with the rendering
// context; nothing while the object is null. The object is not owned.
template <class T>
class CCanvasObjFunctionAdapter : public CCanvasObj {
public:
    using Function = void (T::*)(GR_GraphicOps&);
    CCanvasObjFunctionAdapter(T* object, Function function) noexcept : m_object(object), m_function(function) {}
    void SetObject(T* object) noexcept { m_object = object; }
    void Draw(GR_GraphicOps& context) override {
        if (m_object != nullptr && m_function != nullptr) (m_object->*m_function)(context);
    }

private:
    T* m_object = nullptr;
    Function m_function = nullptr;
};
