#include "swf/export/FL_SoundExporter.h"

FL_SoundExporter::FL_SoundExporter(FL_MovieBuilder& builder, flaMovie& movie, FL_SizeReporter& reporter)
    : m_builder(builder), m_movie(movie), m_reporter(reporter) {}

void FL_SoundExporter::CollectStreamTracks(const AS_CellIterator& /*cells*/, std::int32_t /*frameOffset*/,
                                           bool /*includeMedia*/) {}

void FL_SoundExporter::WriteStreamBlocks(std::int32_t /*frameCount*/) {}

bool FL_SoundExporter::IsStreamTrack(const AS_SoundLevel& /*level*/) const { return false; }

void FL_SoundExporter::ExportSoundLevelFrame(flaFrame& /*frame*/, std::int32_t /*frameNumber*/,
                                             AS_SoundLevel& /*level*/, std::int32_t /*levelCategory*/) {}
