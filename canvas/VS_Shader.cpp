/*
 * Answers the cache's calls without touching a disk: storing writes nothing, loading restores
 * nothing, and freeing comes down to SetUnloaded.
 */
#include "canvas/VS_Shader.h"

#include <QDebug>

int VS_Shader::StoreAndFree(UT_String& fileName) {
    static_cast<void>(fileName);
    return FreeMemory();
}

int VS_Shader::Store(UT_String& fileName) {
    static_cast<void>(fileName);
    return 0;
}

int VS_Shader::FreeMemory() {
    qDebug() << "VS_Shader::FreeMemory";
    // The call is virtual: a derived shader lets go of its data in its own SetUnloaded, as
    // VS_TextureShader does with its tiles.
    SetUnloaded(true);
    return 0;
}

void VS_Shader::Load(const UT_String& fileName, int storedSize) {
    static_cast<void>(fileName);
    static_cast<void>(storedSize);
    qDebug() << "VS_Shader::Load";
}

int VS_Shader::GetSize() const { return ComputeSize(); }

bool VS_Shader::GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const {
    static_cast<void>(min);
    static_cast<void>(max);
    static_cast<void>(outMin);
    static_cast<void>(outMax);
    return false;
}
