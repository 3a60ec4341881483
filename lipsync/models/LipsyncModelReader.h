#pragma once
#include <cstdint>

class LipsyncDataProvider;
struct HMMDef;
struct HMMList;
struct NameCell;

// The model-definition reader: model lists, and model definitions in the binary encoding of
// the built-in model data, where every symbol, count and value is one little-endian float.
// Every error is a fatal report; a definition error first shows the input before the failing
// position on standard error and then ends with code 10 "HMError:".

// The symbols of the definition language; their values are the codes of the encoding.
enum class HMMSymbol : std::int16_t {
    BEGINHMM = 0, USE = 1, ENDHMM = 2, NUMMIXES = 3, NUMSTATES = 4, STREAMINFO = 5, VECSIZE = 6,
    NULLD = 7, POISSOND = 8, GAMMAD = 9, GEND = 10, DIAGC = 11, FULLC = 12, XFORMC = 13, STATE = 14,
    TMIX = 15, MIXTURE = 16, STREAM = 17, SWEIGHTS = 18, MEAN = 19, VARIANCE = 20, INVCOVAR = 21,
    XFORM = 22, GCONST = 23, DURATION = 24, LABEL = 25, TRANSP = 26, SAMPKIND = 27, MACRO = 28,
    ENDOFFILE = 29  // the keyword EOF, whose own name the C library takes
};
inline constexpr int kSampKindCode = 500;  // the code that stands for SAMPKIND with "MFCC_E_D_A"
inline constexpr int kMaxModelStates = 1000;     // states of one model the reader accepts
inline constexpr int kMaxModelMixtures = 1000;   // components of one stream the reader accepts

[[nodiscard]] HMMList* CreateHMMList(const char* listName, const LipsyncDataProvider& provider);
void LoadHMMDefs(HMMList& list, const LipsyncDataProvider& provider, const char* extension);
void LoadHMM(HMMDef& hmm, const NameCell& physical, const LipsyncDataProvider& provider, const char* extension);
// Reads the definition item `name` into `hmm` and checks it.
void HOpen(const char* name, const LipsyncDataProvider& provider, HMMDef& hmm);
void LoadMacros2(const char* name, const LipsyncDataProvider& provider);
void SetKeepFirstTransRow(bool keep);  // leaves the first transition row as read
