#pragma once

struct NameCell;

// One named structure of the macro table; the table is a list, newest first. `type` is the
// letter of the structure's kind ('m' a MixPDF, 'u' a mean, 'v' a variance vector, 'i' an
// inverse covariance, 'x' a transform, 'd' a duration vector, 'w' stream weights, 't' a
// transition matrix, 's' a StateInfo).
struct MacroDef {
    char type = 0;
    NameCell* id = nullptr;
    void* structure = nullptr;
    MacroDef* next = nullptr;
};
