#pragma once
#include <list>
#include <memory>

class SR_Texture;
class SR_TextureCache;

// A texture's place in its cache's list, oldest first. Only the cache moves it.
class SR_TextureNode {
public:
    using List = std::list<std::unique_ptr<SR_Texture>>;

private:
    friend class SR_TextureCache;

    List::iterator m_position;
    bool m_linked = false;
};
