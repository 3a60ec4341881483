// An importer plug-in built the way outside plug-ins are: from the installed interface header
// alone. It reads the "tvec" files of the plug-in tests, a line-based vector format of its
// own, and builds their drawings through the drawing factory:
//   drawing                 begin a drawing and its change
//   layer <tag>             a new layer, which takes the following strokes
//   width <w> / style <k>   the current line width / line kind
//   fill <side> default|eraser|none
//   stroke <n> <k1>..<kn> <x y>...  a stroke through AddStroke
//   point <x> <y> <anchor>  a point of the current path
//   close                   closes the current path
//   addpath                 the current path becomes a stroke; the path is emptied
//   end                     end the change and the drawing
// Each initialisation registers a new importer, so a test can count them.
#include "SDK_ImporterPlugin.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// UTF-16 to UTF-8, surrogate pairs joined; a lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text; *p != 0; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class TestVectorImporter final : public SDK_Importer {
public:
    std::int32_t Import(const char16_t* path, SDK_DrawingFactory* factory) override {
        if (path == nullptr || factory == nullptr) return -1;
        std::ifstream file(utf8FromUtf16(path));
        if (!file) return -1;
        GR_Layer* layer = nullptr;
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line);
            std::string word;
            if (!(words >> word)) continue;
            if (word == "drawing") {
                factory->BeginDrawing();
                (void)factory->BeginChange();
                layer = nullptr;
            } else if (word == "layer") {
                std::int32_t tag = 0;
                words >> tag;
                layer = factory->AddLayer(tag);
            } else if (word == "width") {
                float width = 0.0F;
                words >> width;
                factory->SetLineWidth(width);
            } else if (word == "style") {
                std::uint32_t kind = 0;
                words >> kind;
                factory->SetStrokeStyle(kind);
            } else if (word == "fill") {
                std::int32_t side = 0;
                std::string name;
                words >> side >> name;
                GR_Color* color = name == "default" ? factory->GetDefaultColor()
                                  : name == "eraser" ? factory->GetEraserColor()
                                                     : nullptr;
                factory->SetColor(side, color);
            } else if (word == "stroke") {
                std::int32_t count = 0;
                words >> count;
                std::vector<std::int32_t> knots(count > 0 ? static_cast<std::size_t>(count) : 0);
                for (std::int32_t& knot : knots) words >> knot;
                std::vector<float> points;
                for (float value = 0.0F; words >> value;) points.push_back(value);
                if (factory->AddStroke(layer, count, knots.data(), points.data()) == nullptr) return -1;
            } else if (word == "point") {
                float point[2] = {0.0F, 0.0F};
                std::int32_t anchor = 0;
                words >> point[0] >> point[1] >> anchor;
                factory->AddPoint(point, anchor);
            } else if (word == "close") {
                (void)factory->ClosePath();
            } else if (word == "addpath") {
                if (factory->AddCurrentPath(layer) == nullptr) return -1;
                factory->ClearPath();
            } else if (word == "end") {
                factory->EndChange();
                factory->EndDrawing();
            } else {
                return -1;
            }
        }
        return 0;
    }
    const char* GetDescription() override { return "Test Vector Files"; }
    std::int32_t GetExtensionCount() override { return 1; }
    const char* GetExtension(std::int32_t index) override { return index == 0 ? "tvec" : nullptr; }
};

std::vector<std::unique_ptr<TestVectorImporter>> g_importers;

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDKImporterInit(SDK_Framework* framework) {
    g_importers.push_back(std::make_unique<TestVectorImporter>());
    framework->RegisterImporter(g_importers.back().get());
}
