#pragma once

// Registers the persistent classes of this library (401 "BM_KwyBitmap"). Called by main and
// by tests before the first archive is read; calling it again changes nothing.
void BM_RegisterBitmapTypes();
