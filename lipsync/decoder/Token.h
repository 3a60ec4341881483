#pragma once

struct PhoneInst;
struct PLR;

// The best partial path held by one state of a model instance: its log likelihood, the
// instance whose entry it passed last (null: an empty token) and its latest boundary record.
struct Token {
    double like = -1.0e10;
    PhoneInst* origin = nullptr;
    PLR* path = nullptr;
};
