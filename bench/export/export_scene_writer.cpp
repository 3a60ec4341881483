// Writes the export benchmarks' scene (ExportBenchScene.h: 1920 x 1080, 240 frames at 24 fps)
// as a project file through the normal project save, for export_wait.py, which times the
// exports of that project through the program's window:
//   bench_export_scene_writer <project file to write>
// Run from the build's program folder (its "Resources" holds the string tables). The settings
// of the run go to a temporary folder: the user's own preferences take no part.
#include "bench/export/ExportBenchScene.h"

#include "scripts/samplegen/ProjectFileWriter.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <stdexcept>

namespace {

void fillScene(CAnimationSetObj& project) {
    CDopeSheetObj* scene = project.GetCurrentScene();
    if (scene == nullptr) throw std::runtime_error("the new project has no scene");
    SquaresScene::Fill(project, *scene, export_bench::kShape);
    project.SetModified(true);
}

bool writeScene(const UT_String& path, UT_String& error) { return ProjectFileWriter::Write(path, fillScene, error); }

}  // namespace

int main(int argc, char** argv) { return ProjectFileWriter::Main(argc, argv, writeScene); }
