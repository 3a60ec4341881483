#pragma once

// Told when the pixels of a BM_KwyBitmap change. The canvas derives its texture hook from it;
// the bitmap owns its hook and deletes it when it goes or gets another.
class BM_KwyBitmapHook {
public:
    virtual ~BM_KwyBitmapHook() = 0;
    virtual void OnChanged() {}

protected:
    BM_KwyBitmapHook() = default;
    BM_KwyBitmapHook(const BM_KwyBitmapHook&) = default;
    BM_KwyBitmapHook& operator=(const BM_KwyBitmapHook&) = default;
};

inline BM_KwyBitmapHook::~BM_KwyBitmapHook() = default;
