#pragma once
#include "lipsync/models/LabList.h"
#include <cstdio>

struct NameCell;
struct SpeechData;

// Transcriptions and their label files: the native text format, TIMIT, SPED and SCRIBE. The
// recogniser itself only uses the module's reset; the readers and the writer serve as tooling
// for reference alignments. Every error is a fatal report; a refused file returns nothing.

// Symbols of the label scanner (their values are the recogniser's own).
enum class LabelSymbol { Int = 0, Float = 1, String = 2, Eol = 3, LevelSep = 4, Comma = 5, Eof = 6 };
inline constexpr int kLabelBlock = 100;      // labels a filling list grows by
inline constexpr int kMaxLabelText = 255;    // characters of one scanner string

[[nodiscard]] LabList* CreateLabList();
void AddLabel(LabList* list, NameCell* name, int start, int end, float score);
void ShrinkLabList(LabList* list);
void AppendLevel(LabList* first, LabList* level);
[[nodiscard]] int CountLevels(const LabList* first);
[[nodiscard]] LabList* GetLevel(LabList* first, int level);  // level from 0
[[nodiscard]] int CountCase(LabList* first, int level, const NameCell* name);
[[nodiscard]] LabelEntry* GetCase(LabList* first, int level, const NameCell* name, int k);  // k from 1
void FreeTranscription(LabList* first);
[[nodiscard]] LabList* CloneLabList(const LabList* first);
[[nodiscard]] int GetLabelCapacity();  // slots of the list being filled

[[nodiscard]] LabList* LOpen(const char* path);
[[nodiscard]] LabList* LoadHMMLabels(std::FILE* file);
[[nodiscard]] LabList* LoadTIMITLabels(std::FILE* file);
[[nodiscard]] LabList* LoadSPEDLabels(std::FILE* file);
[[nodiscard]] LabList* LoadSCRIBELabels(std::FILE* file);
void LSave(const char* path, const LabList* first);
void WriteHMMLabels(std::FILE* file, const LabList* first);

// The scanner: each reader starts it with a blank as its current character.
void StartLabelScanner();
[[nodiscard]] LabelSymbol GetTrSym(std::FILE* file);
[[nodiscard]] int GetTrInt();
[[nodiscard]] float GetTrFloat();
[[nodiscard]] const char* GetTrText();
[[nodiscard]] int ScribeTag(std::FILE* file);  // 0 "LBB:", 1 "LBA:", 2 "UTS:", 3 end of file

[[nodiscard]] int GetLabelFormat();
void SetLabelFormat(int format);
void SetRawLabelTimes();
void SetStripContext();
[[nodiscard]] long GetEnvValue(const char* variable);
void PrintSpeechData(const SpeechData& data);
