// The simulated recognition library on the sample documents: its failure
// codes, the fields in Windows-1252, dates, faces and signatures cut from
// the working image.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "simulator/sim_control.h"
#include "tests/support/environment.h"
#include "tests/support/image_magick.h"
#include "vendor/vendor.h"

namespace {

constexpr short kEurope = 3, kNorthAmerica = 1;
constexpr short kSpain = 301, kSpainLicence = 302, kSpainPermit = 303;

// Colours of the samples' photographs.
const char kPhotoBackground[] = "196,218,238";
const char kSkin[] = "226,182,150";
const char kJacket[] = "55,65,105";
const char kPaper[] = "255,255,255";

std::string PixelAt(const std::string& file, int x, int y) {
    return Identify(file, PixelFormat(x, y));
}

class RecognitionLibrary : public testing::Test {
protected:
    void SetUp() override {
        ResetEnvironment();
        SimSetScanDuration(0);
        folder_ = FreshTempFolder("recognition");
    }
    void TearDown() override {
        RemoveTree(folder_);
        ResetEnvironment();
    }

    void Start() {
        ASSERT_EQ(InitScanLib(""), 1);
        ASSERT_EQ(InitImageLib(""), 1);
        ASSERT_EQ(InitIdLib(""), 1);
        ASSERT_EQ(InitPassportLib(""), 1);
    }

    // A scan at the default card or passport size.
    void Scan(const char* sample, bool passport = false) {
        ASSERT_EQ(SetScannerSize(passport ? 334 : 216, passport ? 570 : 334), 1);
        SimTrayPut(sample);
        ASSERT_EQ(ScanBmpFile(""), 1) << sample;
    }

    void Recognise(const char* sample, short state = kSpain) {
        Scan(sample);
        ASSERT_EQ(SetRegion(kEurope), 1);
        ASSERT_EQ(ProcessState("", state, 0), 1) << sample;
    }

    std::string Field(short index) {
        char text[255];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(GetField(index, text), 1) << index;
        EXPECT_TRUE(std::memchr(text, 0, sizeof text)) << "field " << index << " unterminated";
        return text;
    }

    std::string PassportField(short index) {
        char text[255] = "stale";
        EXPECT_EQ(GetPassportField(index, text), 1) << index;
        return text;
    }

    std::string File(const std::string& name) { return folder_ + "\\" + name; }

    std::string folder_;
};

TEST_F(RecognitionLibrary, ReadsACardOnlyUnderItsOwnSupportedState) {
    ASSERT_EQ(InitScanLib(""), 1);
    SimTrayPut("es_id_front");
    ASSERT_EQ(ScanBmpFile(""), 1);
    EXPECT_EQ(SetRegion(kEurope), -7) << "before InitIdLib";
    EXPECT_EQ(ProcessState("", kSpain, 0), -7) << "before InitIdLib";
    EXPECT_EQ(ProcessPassport("", 0), -7) << "before InitPassportLib";
    ASSERT_EQ(ResetImage(), 1);
    EXPECT_EQ(InitScanLib(""), -13) << "started already";
    ASSERT_EQ(InitImageLib(""), 1);
    ASSERT_EQ(InitIdLib(""), 1);
    ASSERT_EQ(InitPassportLib(""), 1);
    EXPECT_EQ(ProcessState("", kSpain, 0), -18) << "no region set";
    EXPECT_EQ(SetRegion(99), -3) << "unknown region";
    EXPECT_EQ(ProcessState("", kSpain, 0), -18) << "an unknown region sets none";
    ASSERT_EQ(SetRegion(kEurope), 1);
    EXPECT_EQ(ProcessState("", kSpain, 0), -132) << "nothing scanned";
    struct Row {
        const char* sample;
        short state, result;
    } rows[] = {
        /* 0 */ {"es_id_front", kSpain, 1},
        /* 1 */ {"es_id_front", kSpainLicence, -15},  // not this state's card
        /* 2 */ {"es_id_front", -15, -3},             // no such state
        /* 3 */ {"es_id_front", 9999, -3},
        /* 4 */ {"es_permit", kSpainPermit, -2},      // listed, not supported
        /* 5 */ {"es_passport", kSpain, -15},
        /* 6 */ {"es_licence", kSpainLicence, 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Scan(rows[i].sample);
        EXPECT_EQ(ProcessState("", rows[i].state, 0), rows[i].result) << "row " << i;
    }
    char text[255];
    EXPECT_EQ(GetField(0, text), 1) << "row 6 was read";
    ASSERT_EQ(ProcessState("", kSpain, 0), -15);
    EXPECT_EQ(GetField(0, text), -10) << "a failed recognition leaves nothing to read";
    EXPECT_STREQ(text, "");
}

TEST_F(RecognitionLibrary, DetectsTheStateAmongTheRegionsStates) {
    Start();
    EXPECT_EQ(DetectStateEx("", nullptr), -18) << "no region set";
    ASSERT_EQ(SetRegion(kEurope), 1);
    EXPECT_EQ(DetectStateEx("", nullptr), -132) << "nothing scanned";
    struct Row {
        const char* sample;
        short region, result;
    } rows[] = {
        /* 0 */ {"es_id_front", kEurope, kSpain},
        /* 1 */ {"es_licence", kEurope, kSpainLicence},
        /* 2 */ {"pt_id", kEurope, 311},
        /* 3 */ {"es_permit", kEurope, kSpainPermit},  // found; ProcessState refuses it
        /* 4 */ {"es_id_front", kNorthAmerica, -15},
        /* 5 */ {"es_passport", kEurope, -15},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Scan(rows[i].sample, rows[i].sample == std::string("es_passport"));
        ASSERT_EQ(SetRegion(rows[i].region), 1);
        short unused = 0;
        EXPECT_EQ(DetectStateEx("", &unused), rows[i].result) << "row " << i;
    }
}

TEST_F(RecognitionLibrary, HandsTheFieldsOutInWindows1252) {
    Start();
    Recognise("es_id_front");
    EXPECT_EQ(Field(19), "ESPAÑOLA - ESP ") << "quoted in the data file: blanks kept";
    EXPECT_EQ(Field(30), "GARCÍA");
    EXPECT_EQ(Field(43), "Front");
    EXPECT_EQ(Field(5), "") << "a field the card does not have";
    char text[255] = "stale";
    EXPECT_EQ(GetField(64, text), -3);
    EXPECT_STREQ(text, "");

    Recognise("es_id_back");
    EXPECT_EQ(Field(2), "C/ MAYOR 12, 3º IZDA");
    EXPECT_EQ(Field(38), "GARCIA<LOPEZ<<JUAN<CARLOS<<<<<");
    EXPECT_EQ(Field(30), "") << "nothing of the front is left";
}

TEST_F(RecognitionLibrary, TestFieldsReplaceTheSamplesUntilReset) {
    Start();
    const std::string longText(300, 'L');
    SimSetCardField(0, "PRUEBA");
    SimSetCardField(30, "");
    SimSetCardField(1, longText.c_str());
    Recognise("es_id_front");
    EXPECT_EQ(Field(0), "PRUEBA");
    EXPECT_EQ(Field(30), "");
    EXPECT_EQ(Field(1), std::string(254, 'L')) << "at most 254 characters and the terminator";
    SimSetCardField(0, nullptr);
    Recognise("es_id_front");
    EXPECT_EQ(Field(0), "JUAN CARLOS");
    EXPECT_EQ(Field(30), "") << "until reset";
    SimReset();
    Start();
    Recognise("es_id_front");
    EXPECT_EQ(Field(30), "GARCÍA");
}

TEST_F(RecognitionLibrary, WritesPassportDatesInTheFormatSetAndCardDatesAlike) {
    Start();
    Recognise("es_id_front");
    Scan("es_passport", true);
    ASSERT_EQ(LoadRotateSave("", 2, 0, ""), 0);
    ASSERT_EQ(ProcessPassport("", 0), 1);
    struct Row {
        short format, result;
        const char* birth;
    } rows[] = {
        /* 0 */ {-1, -3, "05/20/1975"},  // the default stays
        /* 1 */ {2, 1, "20/05/1975"},
        /* 2 */ {1, 1, "1975-05-20"},
        /* 3 */ {3, -3, "1975-05-20"},
        /* 4 */ {0, 1, "05/20/1975"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(SetDatesFormat(rows[i].format), rows[i].result) << "row " << i;
        EXPECT_EQ(PassportField(45), rows[i].birth) << "row " << i;
        EXPECT_EQ(Field(6), "14/03/1985") << "row " << i << ": a card's date";
    }
    SimSetCardField(7, "SIN CADUCIDAD");
    Recognise("es_id_front");
    EXPECT_EQ(Field(7), "SIN CADUCIDAD") << "text that is no date stays";
    EXPECT_EQ(Field(12), "BAZ123456") << "only date fields are dates";
}

TEST_F(RecognitionLibrary, CutsFacesAndSignaturesFromTheWorkingImage) {
    Start();
    Scan("es_id_front");
    ASSERT_EQ(SetRegion(kEurope), 1);
    ASSERT_EQ(GetFace("", File("face.PNG").c_str(), kSpain), 1);
    ASSERT_EQ(GetSignature("", File("signature.BMP").c_str(), kSpain), 1);
    ASSERT_EQ(GetFace("", File("face.jpg").c_str(), kSpain), 1);
    EXPECT_EQ(Identify(File("face.PNG"), "%m %wx%h"), "PNG 270x340");
    EXPECT_EQ(PixelAt(File("face.PNG"), 135, 136), kSkin);
    EXPECT_EQ(PixelAt(File("face.PNG"), 5, 5), kPhotoBackground);
    EXPECT_EQ(PixelAt(File("face.PNG"), 135, 335), kJacket);
    EXPECT_EQ(Identify(File("signature.BMP"), "%m %wx%h"), "BMP3 330x90");
    EXPECT_EQ(PixelAt(File("signature.BMP"), 2, 2), kPaper);
    EXPECT_EQ(Identify(File("face.jpg"), "%m %wx%h"), "JPEG 270x340");

    struct Row {
        const char* sample;
        std::string destination;
        short state, result;
    } rows[] = {
        /* 0 */ {"es_id_back", File("a.PNG"), kSpain, -14},  // the back has no face
        /* 1 */ {"pt_licence_noface", File("a.PNG"), 312, -14},
        /* 2 */ {"es_id_front", File("a.GIF"), kSpain, -6},
        /* 3 */ {"es_id_front", "", kSpain, -6},
        /* 4 */ {"es_id_front", File("missing\\a.PNG"), kSpain, -13},
        /* 5 */ {"es_id_front", File("a.PNG"), kSpainLicence, -15},
        /* 6 */ {"es_id_front", File("a.PNG"), -1, -3},
        /* 7 */ {"es_permit", File("a.PNG"), kSpainPermit, -2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Scan(rows[i].sample);
        EXPECT_EQ(GetFace("", rows[i].destination.c_str(), rows[i].state), rows[i].result)
            << "row " << i;
    }
    EXPECT_FALSE(FileExists(File("a.PNG")));
    Scan("pt_licence_noface");
    EXPECT_EQ(GetSignature("", File("a.PNG").c_str(), 312), 1) << "a signature without a face";
    ASSERT_EQ(ResetImage(), 1);
    EXPECT_EQ(GetFace("", File("a.PNG").c_str(), kSpain), -132) << "nothing scanned";
}

TEST_F(RecognitionLibrary, ReadsAPassportTurnedUprightAndWritesItsFaceAsABitmap) {
    Start();
    EXPECT_EQ(GetPassportFace(File("face.BMP").c_str()), -132) << "no passport read";
    Scan("es_passport", true);
    EXPECT_EQ(ProcessPassport("", 0), -15) << "upside down, as scanned";
    EXPECT_EQ(GetPassportFace(File("face.BMP").c_str()), -132) << "nothing read";

    ASSERT_EQ(LoadRotateSave("", 2, 0, ""), 0);
    ASSERT_EQ(ProcessPassport("", 0), 1);
    ASSERT_EQ(ResetImage(), 1);  // the face comes from the passport read
    ASSERT_EQ(GetPassportFace(File("face.JPG").c_str()), 1);
    EXPECT_EQ(Identify(File("face.JPG"), "%m %wx%h"), "BMP3 330x420") << "a bitmap whatever the name";
    EXPECT_EQ(PixelAt(File("face.JPG"), 165, 5), kPhotoBackground);
    EXPECT_EQ(PixelAt(File("face.JPG"), 165, 415), kJacket);
    EXPECT_EQ(GetPassportFace(""), -40);
    EXPECT_EQ(GetPassportFace(File("missing\\face.BMP").c_str()), -42);

    EXPECT_EQ(PassportField(31), "MARTÍN RUIZ");
    EXPECT_EQ(PassportField(33), "P<ESPMARTIN<RUIZ<<ANA<MARIA<<<<<<<<<<<<<<<<<");
    EXPECT_EQ(PassportField(30), "");
    ASSERT_EQ(SetDatesFormat(2), 1);
    EXPECT_EQ(PassportField(45), "20/05/1975");

    Scan("es_id_front");
    EXPECT_EQ(ProcessPassport("", 0), -15) << "a card is no passport";
    EXPECT_EQ(GetPassportFace(File("face.BMP").c_str()), -132);
    Scan("it_passport", true);
    ASSERT_EQ(LoadRotateSave("", 2, 0, ""), 0);
    SimSetPassportField(31, "BIANCHI");
    ASSERT_EQ(ProcessPassport("", 0), 1);
    EXPECT_EQ(PassportField(31), "BIANCHI");
    EXPECT_EQ(PassportField(30), "MARIO");
    ASSERT_EQ(LoadRotateSave("", 2, 0, ""), 0);
    EXPECT_EQ(ProcessPassport("", 0), -15) << "turned once more, upside down again";
}

}  // namespace
