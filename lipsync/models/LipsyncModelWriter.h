#pragma once
#include <cstdio>

class LipsyncDataProvider;
class SMatrix;
class SVector;
struct HMMDef;
struct HMMList;
struct MixPDF;
struct StateInfo;

// The model-definition writer: definitions and macro files in the text form (keywords in angle
// brackets, vectors one line of "%e " elements). A shared structure (use count above 0) is
// written as its macro reference line; with `defining` set (a macro's own definition) the
// reference line is followed by the item. Errors are fatal reports.

void HSave(const char* fileName, HMMDef& hmm);  // cannot open: fatal 3
void PutHMMDef(std::FILE* file, HMMDef& hmm);   // the body of HSave, on an open file
void SaveMacros(const char* fileName);          // nothing when the macro table is empty
void SaveModelSet(HMMList& list, const char* extension, const LipsyncDataProvider& provider, bool tied);
void PrintModelProfile(const HMMDef& hmm);

void WriteMean(std::FILE* file, SVector& mean, bool defining);
void WriteVariance(std::FILE* file, SVector& variance, bool defining);
void WriteInvCovar(std::FILE* file, SMatrix& inverse, bool defining);
void WriteTransform(std::FILE* file, SMatrix& transform, bool defining);
void WriteDuration(std::FILE* file, SVector& duration, bool defining);
void WriteStreamWeights(std::FILE* file, SVector& weights, bool defining);
// The transition log probabilities of rows 1 .. n - 1 back as probabilities, each row scaled to
// add up to 1; a row adding up to 0, or to less than 0.99 or more than 1.01, is fatal 11.
void PutTransMat(std::FILE* file, SMatrix& trans, bool defining);
void WriteMixPDF(std::FILE* file, MixPDF& mp, bool defining);
void WriteStateInfo(std::FILE* file, StateInfo& si, bool defining);
