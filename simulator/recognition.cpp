// The simulated recognition library: reads the sample document in the
// working image. A card is recognised under its issuing state, within the
// region set; a passport alone. Fields, faces and signatures come from the
// sample's data file; faces and signatures are cut from the working image.
//
// Dates are written DD/MM/YYYY on cards (fields 6 to 8); on passports
// (fields 45 to 47) in the format last set: 0 MM/DD/YYYY (the default),
// 1 YYYY-MM-DD, 2 DD/MM/YYYY.
#include <map>
#include <optional>

#include "simulator/sim_catalogue.h"
#include "simulator/sim_control.h"
#include "simulator/sim_image.h"
#include "simulator/sim_samples.h"
#include "simulator/sim_state.h"
#include "simulator/sim_vendor.h"

using namespace sim;

namespace {

constexpr short kOk = 1;
constexpr short kUnsupportedState = -2;
constexpr short kBadParameter = -3;
constexpr short kOpenFailed = -5;
constexpr short kBadDestination = -6;
constexpr short kNotStarted = -7;          // "feature not supported": library not started
constexpr short kNothingRecognised = -10;
constexpr short kNotWritten = -13;
constexpr short kNoFaceOrSignature = -14;
constexpr short kNotRecognised = -15;
constexpr short kNoRegion = -18;
constexpr short kPassportBadParameter = -40;
constexpr short kPassportNotWritten = -42;
constexpr short kNoFace = -43;
constexpr short kBadImage = -132;

constexpr int kFieldCount = 64;
constexpr int kUpright = 2;  // quarter turns from a passport as scanned
constexpr int kDateFormats = 3;
constexpr int kDayMonthYear = 2;
constexpr short kCardDates = 6, kPassportDates = 45;

using Fields = std::map<int, std::string>;

struct PassportRead {
    Fields fields;
    Image page;  // the working image as it was recognised
    std::optional<Rect> face;
};

struct Recognition {
    std::optional<short> region;
    int datesFormat = 0;
    std::optional<Fields> card;  // the last card recognised
    std::optional<PassportRead> passport;
    Fields cardFields, passportFields;  // set by the tests, over the samples' own
    bool unterminatedFields = false;  // set by the tests: a library that breaks its contract
    std::map<int, short> failingFields;  // set by the tests: index to the code it answers
};

Recognition& The() {
    static Recognition recognition;
    return recognition;
}

const OnReset resetRecognition([] { The() = Recognition{}; });

bool Named(const char* file) { return file && *file; }

Fields WithTestFields(Fields fields, const Fields& testFields) {
    for (const auto& [index, text] : testFields) fields[index] = text;
    return fields;
}

// "YYYY-MM-DD" in the format set; any other text as it is.
std::string FormatDate(const std::string& text, int format) {
    auto digits = [&](size_t from, size_t count) {
        for (size_t i = from; i < from + count; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return true;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4) ||
        !digits(5, 2) || !digits(8, 2))
        return text;
    const std::string year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
    switch (format) {
    case 1: return text;
    case 2: return day + "/" + month + "/" + year;
    default: return month + "/" + day + "/" + year;
    }
}

// Writes at most 254 characters and the terminator into the 255-byte buffer;
// the three fields from `firstDate` on are dates in `dateFormat`.
short ReadField(const Fields* fields, short index, char* text, short firstDate, int dateFormat) {
    if (auto failing = The().failingFields.find(index); failing != The().failingFields.end())
        return failing->second;
    if (!text) return kBadParameter;
    text[0] = '\0';
    if (index < 0 || index >= kFieldCount) return kBadParameter;
    if (!fields) return kNothingRecognised;
    auto found = fields->find(index);
    if (found == fields->end()) return kOk;
    std::string value = found->second;
    if (index >= firstDate && index < firstDate + 3) value = FormatDate(value, dateFormat);
    if (The().unterminatedFields && value.size() >= VendorFieldBufferSize) {
        value.copy(text, VendorFieldBufferSize);
        return kOk;
    }
    const size_t length = std::min<size_t>(value.size(), VendorFieldBufferSize - 1);
    value.copy(text, length);
    text[length] = '\0';
    return kOk;
}

// The card of this state in the working image, or the failure code.
short CardInWorkingImage(const char* image, short stateId, std::optional<Sample>& sample) {
    if (Named(image)) return kOpenFailed;  // only the working image is simulated
    if (!StateExists(stateId)) return kBadParameter;
    if (!StateSupported(stateId)) return kUnsupportedState;
    if (Working().image.empty()) return kBadImage;
    sample = ReadSample(Working().sample);
    if (!sample || sample->passport || sample->state != stateId) return kNotRecognised;
    return kOk;
}

// Faces and signatures of cards, in the format of the destination's name.
short WriteCardPart(const char* image, const char* destination, short stateId,
                    std::optional<Rect> Sample::*part) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().id) return kNotStarted;
    if (!Named(destination)) return kBadDestination;
    std::optional<Sample> sample;
    if (short failure = CardInWorkingImage(image, stateId, sample); failure != kOk) return failure;
    if (!((*sample).*part)) return kNoFaceOrSignature;
    const WorkingImage& working = Working();
    Image cut = Cut(working.image, OnWorkingImage(*((*sample).*part), *sample, working));
    if (cut.empty()) return kNoFaceOrSignature;
    std::optional<ImageFormat> format = FormatOfFile(destination);
    if (!format) return kBadDestination;
    return WriteImageFile(cut, destination, *format, JpegQuality()) ? kOk : kNotWritten;
}

}  // namespace

short __cdecl Sim_SetRegion(short regionId) {
    SIM_ENTER("SetRegion", regionId);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().id) return kNotStarted;
    if (!RegionExists(regionId)) {
        The().region.reset();
        return kBadParameter;
    }
    The().region = regionId;
    return kOk;
}

// Finds the state of the card in the working image among the region's;
// an unsupported state is found too (ProcessState then refuses it).
short __cdecl Sim_DetectStateEx(const char* image, short* reserved) {
    SIM_ENTER("DetectStateEx", image, reserved);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().id) return kNotStarted;
    if (Named(image)) return kOpenFailed;
    if (!The().region) return kNoRegion;
    if (Working().image.empty()) return kBadImage;
    std::optional<Sample> sample = ReadSample(Working().sample);
    if (!sample || sample->passport) return kNotRecognised;
    std::optional<short> country = CountryOfState(sample->state);
    if (!country || RegionOfCountry(*country) != The().region) return kNotRecognised;
    return sample->state;
}

short __cdecl Sim_ProcessState(const char* image, short stateId, int option) {
    SIM_ENTER("ProcessState", image, stateId, option);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().id) return kNotStarted;
    The().card.reset();
    if (!The().region) return kNoRegion;
    std::optional<Sample> sample;
    if (short failure = CardInWorkingImage(image, stateId, sample); failure != kOk) return failure;
    The().card = WithTestFields(sample->fields, The().cardFields);
    return kOk;
}

short __cdecl Sim_ProcessPassport(const char* image, int option) {
    SIM_ENTER("ProcessPassport", image, option);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().passport) return kNotStarted;
    The().passport.reset();
    if (Named(image)) return kOpenFailed;
    const WorkingImage& working = Working();
    if (working.image.empty()) return kBadImage;
    std::optional<Sample> sample = ReadSample(working.sample);
    if (!sample || !sample->passport) return kNotRecognised;
    // The scanner delivers passports upside down: read only once turned.
    if (working.quarterTurns != kUpright) return kNotRecognised;
    std::optional<Rect> face;
    if (sample->face) face = OnWorkingImage(*sample->face, *sample, working);
    The().passport = PassportRead{WithTestFields(sample->fields, The().passportFields),
                                  working.image, face};
    return kOk;
}

short __cdecl Sim_GetField(short index, char* text) {
    SIM_ENTER("GetField", index, text);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().id) return kNotStarted;
    return ReadField(The().card ? &*The().card : nullptr, index, text, kCardDates, kDayMonthYear);
}

short __cdecl Sim_GetPassportField(short index, char* text) {
    SIM_ENTER("GetPassportField", index, text);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().passport) return kNotStarted;
    return ReadField(The().passport ? &The().passport->fields : nullptr, index, text, kPassportDates,
                     The().datesFormat);
}

short __cdecl Sim_GetFace(const char* image, const char* destination, short stateId) {
    SIM_ENTER("GetFace", image, destination, stateId);
    return WriteCardPart(image, destination, stateId, &Sample::face);
}

short __cdecl Sim_GetSignature(const char* image, const char* destination, short stateId) {
    SIM_ENTER("GetSignature", image, destination, stateId);
    return WriteCardPart(image, destination, stateId, &Sample::signature);
}

// The face of the last passport recognised, as a BMP file whatever the name.
short __cdecl Sim_GetPassportFace(const char* destination) {
    SIM_ENTER("GetPassportFace", destination);
    std::lock_guard<CriticalSection> guard(Lock());
    if (!Started().passport) return kNotStarted;
    if (!Named(destination)) return kPassportBadParameter;
    const std::optional<PassportRead>& passport = The().passport;
    if (!passport) return kBadImage;
    if (!passport->face) return kNoFace;
    Image cut = Cut(passport->page, *passport->face);
    if (cut.empty()) return kNoFace;
    return WriteImageFile(cut, destination, ImageFormat::Bmp, JpegQuality()) ? kOk
                                                                           : kPassportNotWritten;
}

short __cdecl Sim_SetDatesFormat(short format) {
    SIM_ENTER("SetDatesFormat", format);
    std::lock_guard<CriticalSection> guard(Lock());
    if (format < 0 || format >= kDateFormats) return kBadParameter;
    The().datesFormat = format;
    return kOk;
}

SIM_API void __cdecl SimSetCardField(int index, const char* text) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (text)
        The().cardFields[index] = text;
    else
        The().cardFields.erase(index);
}

SIM_API void __cdecl SimSetPassportField(int index, const char* text) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (text)
        The().passportFields[index] = text;
    else
        The().passportFields.erase(index);
}

short __cdecl Sim_GetCountryByState(short stateId) {
    SIM_ENTER("GetCountryByState", stateId);
    return sim::CountryOfState(stateId).value_or(-1);
}

short __cdecl Sim_GetRegionByCountry(short countryId) {
    SIM_ENTER("GetRegionByCountry", countryId);
    return sim::RegionOfCountry(countryId).value_or(-1);
}

SIM_API void __cdecl SimSetFieldFailure(int index, int code) {
    std::lock_guard<CriticalSection> guard(Lock());
    if (code == kOk)
        The().failingFields.erase(index);
    else
        The().failingFields[index] = static_cast<short>(code);
}

SIM_API void __cdecl SimSetUnterminatedFields(int unterminated) {
    std::lock_guard<CriticalSection> guard(Lock());
    The().unterminatedFields = unterminated != 0;
}
