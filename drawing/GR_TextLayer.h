#pragma once

class DB_Archive;

// A text layer of a vector drawing. For now it holds no text: its stored form is empty, so
// a drawing keeps the shape of its text tree through a store and a load.
class GR_TextLayer {
public:
    GR_TextLayer() = default;

    // Brings the layer into the form it is stored in.
    void Normalize() {}
    void Store(DB_Archive& archive) const;
    void Load(DB_Archive& archive);
};
