// Writes the sample project that the introduction dialog opens:
//   pv_samplegen resources/Resources/Bouncing_ball_sample.zvp
// Run from the build's program folder (its "Resources" holds the string tables). The
// settings of the run go to a temporary folder: the user's own preferences take no part.
#include "scripts/samplegen/ProjectFileWriter.h"
#include "scripts/samplegen/SampleProjectWriter.h"

int main(int argc, char** argv) { return ProjectFileWriter::Main(argc, argv, SampleProject::Write); }
