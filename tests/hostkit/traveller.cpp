// The traveller of quorvin_traveller.h as a C++ host uses it: every sample
// as the recognition fills its record, hand-made records for what the
// samples lack, the NIF and NIE letters, the centuries and the age of
// majority at their edges, and the names, texts and country codes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "quorvin_traveller.h"
#include "tests/hostkit/sample_records.h"

namespace {

constexpr long kToday = 20261224;

// Problem codes as short tags, in code order.
const char* const kProblemTags[QUORVIN_TRAVELLER_PROBLEM_CODE_COUNT] = {
    "none",         "no record",       "kind",          "NIF letter",     "NIF form",
    "NIE letter",   "NIE form",        "no support",    "support form",   "no apellido2",
    "missing",      "too long",        "birth no date", "birth future",   "expiry no date",
    "expired",      "not ISO",         "no country",    "Kosovo",         "zone invalid",
    "zone unreadable", "zone differs"};

// The guest's nine fields, "|" between them.
std::string Fields(const QuorvinTraveller& t) {
    std::string text;
    for (int field = 0; field < QUORVIN_TRAVELLER_GUEST_FIELD_COUNT; ++field)
        text += (field ? "|" : "") + std::string(QuorvinTravellerValue(&t, field));
    return text;
}

// "field: tag" for each problem, ", " between them; "" for none.
std::string Problems(const QuorvinTraveller& t) {
    std::string text;
    for (int i = 0; i < t.ProblemCount; ++i) {
        const QuorvinTravellerProblem& problem = t.Problems[i];
        if (!text.empty()) text += ", ";
        if (problem.Field >= 0) text += std::string(QuorvinTravellerFieldName(problem.Field)) + ": ";
        text += problem.Code >= 0 && problem.Code < QUORVIN_TRAVELLER_PROBLEM_CODE_COUNT
                    ? kProblemTags[problem.Code]
                    : "?";
    }
    return text;
}

// Which fields came from the zone ("Z"), the visual slots ("V"), were
// derived ("D") or are empty ("-"), in field order.
std::string Sources(const QuorvinTraveller& t) {
    std::string text;
    for (int field = 0; field < QUORVIN_TRAVELLER_FIELD_COUNT; ++field)
        text += "-ZVD"[t.Source[field]];
    return text;
}

// The fields flagged in an array, by name.
std::string Flagged(const int* flags) {
    std::string text;
    for (int field = 0; field < QUORVIN_TRAVELLER_FIELD_COUNT; ++field)
        if (flags[field]) text += (text.empty() ? "" : ", ") + std::string(QuorvinTravellerFieldName(field));
    return text;
}

QuorvinTraveller Read(const TIdData* record, long today = kToday) {
    QuorvinTraveller traveller;
    std::memset(&traveller, 0x5A, sizeof traveller);
    int count = QuorvinTravellerFromRecord(record, nullptr, today, &traveller);
    EXPECT_EQ(count, traveller.ProblemCount);
    return traveller;
}

const TIdData* Recognised(const std::vector<std::string>& sides, char kind) {
    return static_cast<const TIdData*>(RecognisedRecord(sides, kind));
}

struct SampleCase {
    std::vector<std::string> sides;
    char kind;
    int travellerKind;
    const char* fields;
    const char* problems;
    const char* sources; // by field: tipo, numero, soporte, nombre, ap1, ap2, nac, nacion, sexo, exp, pais, permiso x3
};

// Every sample the simulator scans, recognised by the library.
const SampleCase kSamples[] = {
    /* 0 */ {{"es_id_front"}, 'D', QUORVIN_TRAVELLER_DNI,
             "NIF|00000000T|BAZ123456|JUAN CARLOS|GARCÍA|LÓPEZ|1985-03-14|ESP|H", "", "DVVVVVVVVVV---"},
    /* 1 */ {{"es_id_back"}, 'D', QUORVIN_TRAVELLER_DNI,
             "NIF|00000000T|BAZ123456|JUAN CARLOS|GARCIA|LOPEZ|1985-03-14|ESP|H", "", "DZZVVVZZZZZ---"},
    /* 2 */ {{"es_id_front", "es_id_back"}, 'D', QUORVIN_TRAVELLER_DNI,
             "NIF|00000000T|BAZ123456|JUAN CARLOS|GARCIA|LOPEZ|1985-03-14|ESP|H", "", "DZZVVVZZZZZ---"},
    /* 3 */ {{"es_id_wrong_letter"}, 'D', QUORVIN_TRAVELLER_DNI,
             "NIF|00000002A|BBC654321|ROBERTO|SANZ|MOLINA|1970-02-11|ESP|H", "numeroDocumento: NIF letter",
             "DVVVVVVVVVV---"},
    /* 4 */ {{"es_nie_card"}, 'D', QUORVIN_TRAVELLER_NIE_CARD,
             "NIE|X0000001R|E00000001|YASMIN|BENNANI||1992-04-17|MAR|M", "", "DZZVV-ZZZZZ---"},
    /* 5 */ {{"fr_id"}, 'D', QUORVIN_TRAVELLER_FOREIGN_ID_CARD,
             "OTRO|AA0000001||CLAIRE SOPHIE|MARTIN||1988-09-30|FRA|M", "", "DZ-VV-ZZZZZ---"},
    /* 6 */ {{"de_id"}, 'D', QUORVIN_TRAVELLER_FOREIGN_ID_CARD,
             "OTRO|CF0000001||JONAS|SCHMIDT||1983-01-15|DEU|H", "", "DZ-VV-ZZZZZ---"},
    /* 7 */ {{"pt_id"}, 'D', QUORVIN_TRAVELLER_FOREIGN_ID_CARD,
             "OTRO|000000000ZZ0||JOÃO PEDRO|SILVA|SANTOS|1978-07-09|PRT|H", "", "DV-VVVVVVVV---"},
    /* 8 */ {{"es_licence"}, 'C', QUORVIN_TRAVELLER_DRIVING_LICENCE,
             "NIF|00000001R||MARÍA|PÉREZ||1990-11-23||M",
             "soporteDocumento: no support, apellido2: no apellido2", "DV-VV-V-VVVVVV"},
    /* 9 */ {{"pt_licence_noface"}, 'C', QUORVIN_TRAVELLER_DRIVING_LICENCE,
             "OTRO|P00000000||ANA|COSTA||1995-02-28||M", "", "DV-VV-V-VVV-VV"},
    /* 10 */ {{"es_passport"}, 'P', QUORVIN_TRAVELLER_SPANISH_PASSPORT,
              "PAS|PAA000123||ANA MARÍA|MARTIN|RUIZ|1975-05-20|ESP|M", "", "DZ-VVVZZZZZ---"},
    /* 11 */ {{"es_passport_misread"}, 'P', QUORVIN_TRAVELLER_SPANISH_PASSPORT,
              "PAS|PAB000456||LUIS|GOMEZ|PENA|1982-07-04|ESP|H",
              "zone invalid, numeroDocumento: zone differs", "DV-VVVVVVVV---"},
    /* 12 */ {{"it_passport"}, 'P', QUORVIN_TRAVELLER_FOREIGN_PASSPORT,
              "PAS|YA0000000||LUCA MARIO|ROSSI||1969-12-01|ITA|H", "", "DZ-VV-ZZZZZ---"},
    /* 13 */ {{"fr_id_old"}, 'D', QUORVIN_TRAVELLER_FOREIGN_ID_CARD,  // its zone has no expiry
              "OTRO|130507501234||CLAIRE ANNE|MOREAU||1988-03-12|FRA|M", "", "DZ-VV-ZZZVZ---"},
    /* 14 */ {{"pt_passport_zero_for_o"}, 'P', QUORVIN_TRAVELLER_FOREIGN_PASSPORT,
              "PAS|CB0000123||RUI|SANTOS||1980-06-15|PRT|H", "zone invalid, apellido1: zone differs",
              "DV-VV-VVVVV---"},
};

TEST(Traveller, EverySampleGivesItsTravellerAndProblems) {
    for (const SampleCase& sample : kSamples) {
        std::string name = sample.sides[0] + (sample.sides.size() > 1 ? " + " + sample.sides[1] : "");
        SCOPED_TRACE(name);
        const TIdData* record = Recognised(sample.sides, sample.kind);
        ASSERT_NE(record, nullptr) << "not recognised";
        QuorvinTraveller traveller = Read(record);
        EXPECT_EQ(traveller.Kind, sample.travellerKind) << QuorvinTravellerKindName(traveller.Kind);
        EXPECT_EQ(Fields(traveller), sample.fields);
        EXPECT_EQ(Problems(traveller), sample.problems);
        EXPECT_EQ(Sources(traveller), sample.sources);
        EXPECT_EQ(traveller.Adult, QUORVIN_TRAVELLER_ADULT);
        EXPECT_EQ(traveller.ProblemsLeftOut, 0);
        for (char byte : traveller.Reserved) ASSERT_EQ(byte, 0);
    }
}

TEST(Traveller, ALicenceGivesTheBlockOfARentalDesk) {
    const TIdData* record = Recognised({"es_licence"}, 'C');
    ASSERT_NE(record, nullptr);
    QuorvinTraveller traveller = Read(record);
    EXPECT_STREQ(traveller.PermisoTipo, "B");
    EXPECT_STREQ(traveller.PermisoValidez, "2033-11-23");
    EXPECT_STREQ(traveller.PermisoNumero, "00000001R");
    EXPECT_STREQ(traveller.FechaExpiracion, "2033-11-23");
    EXPECT_STREQ(traveller.PaisExpedicion, "ESP");
    // Its CardField19 is the class, not a nationality.
    EXPECT_STREQ(traveller.Nacionalidad, "");
}

TEST(Traveller, WhatTheKitChangedIsFlagged) {
    const TIdData* german = Recognised({"de_id"}, 'D');
    const TIdData* portuguese = Recognised({"pt_licence_noface"}, 'C');
    ASSERT_NE(german, nullptr);
    ASSERT_NE(portuguese, nullptr);
    // The zone's D is DEU; P-0000000 0 loses its hyphen and blank.
    EXPECT_EQ(Flagged(Read(german).Changed), "nacionalidad, paisExpedicion");
    EXPECT_EQ(Flagged(Read(portuguese).Changed), "numeroDocumento, permisoNumero");
    EXPECT_EQ(Flagged(Read(german).Disagrees), "");
    const TIdData* misread = Recognised({"es_passport_misread"}, 'P');
    ASSERT_NE(misread, nullptr);
    EXPECT_EQ(Flagged(Read(misread).Disagrees), "numeroDocumento");
}

// A record made by hand: slot values by name.
struct Hand {
    TIdData record;
    Hand() { std::memset(&record, 0, sizeof record); record.StateId = record.CountryId = record.RegionId = -1; }
};

QuorvinTraveller Read(const Hand& hand, long today = kToday) { return Read(&hand.record, today); }

Hand SpanishCard(const char* id, const char* support = "BAZ123456") {
    Hand hand;
    hand.record.TipoDoc = "D";
    hand.record.CountryCode = "ESP";
    hand.record.CountryCode2 = "ESP";
    hand.record.ID = id;
    hand.record.DocNumber = support;
    hand.record.GivenNames = "ANA";
    hand.record.Apellido1 = "RUIZ";
    hand.record.Apellido2 = "GIL";
    hand.record.DOB = "01/02/1980";
    hand.record.Sexo = "F";
    return hand;
}

Hand Passport(const char* line1, const char* line2) {
    Hand hand;
    hand.record.TipoDoc = "P";
    hand.record.MrzLine2 = line1;
    hand.record.MrzLine3 = line2;
    return hand;
}

TEST(Traveller, HandMadeRecordsGiveTheirTravellerAndProblems) {
    struct Case {
        const char* name;
        Hand hand;
        const char* fields;
        const char* problems;
    };
    Hand empty;
    Hand permit = SpanishCard(nullptr, "X0000000T");
    Hand permitNoNames = permit;
    permitNoNames.record.Apellido2 = nullptr;
    Hand fillers = SpanishCard("00000000T");
    fillers.record.Apellido2 = "DE<LA<CRUZ";
    fillers.record.GivenNames = "  maria   jose ";
    Hand longName = SpanishCard("00000000T");
    longName.record.GivenNames = "MARIA DE LOS ANGELES DEL CARMEN DE LA SANTISIMA TRINIDAD";
    Hand badSupport = SpanishCard("00000000T", "BAZ12345");
    Hand noSupport = SpanishCard("00000000T", nullptr);
    Hand lowerNumber = SpanishCard("00000000t", "baz123456");
    Hand noBirth = SpanishCard("00000000T");
    noBirth.record.DOB = nullptr;
    Hand badBirth = SpanishCard("00000000T");
    badBirth.record.DOB = "31/02/1980";
    Hand futureBirth = SpanishCard("00000000T");
    futureBirth.record.DOB = "25/12/2026";
    Hand expired = SpanishCard("00000000T");
    expired.record.Expires = "23/12/2026";
    Hand lastDay = SpanishCard("00000000T");
    lastDay.record.Expires = "24/12/2026";
    Hand badExpiry = SpanishCard("00000000T");
    badExpiry.record.Expires = "2026-13-01";
    Hand sexX = SpanishCard("00000000T");
    sexX.record.Sexo = "x";
    Hand sexUnknown = SpanishCard("00000000T");
    sexUnknown.record.Sexo = "V";
    Hand foreignNationality = SpanishCard("00000000T");
    foreignNationality.record.CountryCode2 = "ESPAÑOLA";
    Hand minor = SpanishCard(nullptr, nullptr);
    minor.record.DOB = "25/12/2008";
    Hand unreadable = Passport("P<UTOERIKSSON<<ANNA<MARIA", "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
    unreadable.record.DocNumber = "L898902C3";
    unreadable.record.GivenNames = "ANNA";
    unreadable.record.Apellido1 = "ERIKSSON";
    unreadable.record.DOB = "12/08/1974";
    Hand zoneSexNone = Passport("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                "L898902C36UTO7408122N1204159ZE184226B<<<<<10");
    zoneSexNone.record.DocNumber = "L898902C3";
    zoneSexNone.record.GivenNames = "ANNA MARIA";
    zoneSexNone.record.Apellido1 = "ERIKSSON";
    zoneSexNone.record.DOB = "12/08/1974";
    zoneSexNone.record.Sexo = "F";
    Case cases[] = {
        /* 0 */ {"empty record", empty, "||||||||",
                 "tipoDocumento: kind, tipoDocumento: missing, numeroDocumento: missing, nombre: missing, "
                 "apellido1: missing, fechaNacimiento: missing"},
        /* 1 */ {"residence permit, NIE in DocNumber", permit, "NIE|X0000000T||ANA|RUIZ|GIL|1980-02-01|ESP|M",
                 "soporteDocumento: no support"},
        /* 2 */ {"NIE needs no second surname", permitNoNames, "NIE|X0000000T||ANA|RUIZ||1980-02-01|ESP|M",
                 "soporteDocumento: no support"},
        /* 3 */ {"fillers and blanks in names", fillers,
                 "NIF|00000000T|BAZ123456|maria jose|RUIZ|DE LA CRUZ|1980-02-01|ESP|M", ""},
        /* 4 */ {"name over 50", longName,
                 "NIF|00000000T|BAZ123456|MARIA DE LOS ANGELES DEL CARMEN DE LA SANTISIMA TR|RUIZ|GIL|1980-02-01|ESP|M",
                 "nombre: too long"},
        /* 5 */ {"support short", badSupport, "NIF|00000000T|BAZ12345|ANA|RUIZ|GIL|1980-02-01|ESP|M",
                 "soporteDocumento: support form"},
        /* 6 */ {"support missing", noSupport, "NIF|00000000T||ANA|RUIZ|GIL|1980-02-01|ESP|M",
                 "soporteDocumento: no support"},
        /* 7 */ {"lower case numbers", lowerNumber, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|M", ""},
        /* 8 */ {"no birth date", noBirth, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL||ESP|M",
                 "fechaNacimiento: missing"},
        /* 9 */ {"31 February", badBirth, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL||ESP|M",
                 "fechaNacimiento: birth no date"},
        /* 10 */ {"born tomorrow", futureBirth, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|2026-12-25|ESP|M",
                  "fechaNacimiento: birth future"},
        /* 11 */ {"expired yesterday", expired, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|M",
                  "fechaExpiracion: expired"},
        /* 12 */ {"valid through today", lastDay, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|M", ""},
        /* 13 */ {"expiry no date", badExpiry, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|M",
                  "fechaExpiracion: expiry no date"},
        /* 14 */ {"sex x", sexX, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|O", ""},
        /* 15 */ {"sex the register lacks", sexUnknown, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01|ESP|", ""},
        /* 16 */ {"nationality in words", foreignNationality, "NIF|00000000T|BAZ123456|ANA|RUIZ|GIL|1980-02-01||M",
                  "nacionalidad: not ISO"},
        /* 17 */ {"a minor needs no number", minor, "NIF|||ANA|RUIZ|GIL|2008-12-25|ESP|M",
                  "soporteDocumento: no support"},
        /* 18 */ {"zone cut short", unreadable, "PAS|L898902C3||ANNA|ERIKSSON||1974-08-12||",
                  "zone unreadable"},
        /* 19 */ {"zone's sex no sex: the printed one", zoneSexNone,
                  "PAS|L898902C3||ANNA MARIA|ERIKSSON||1974-08-12||M", "zone invalid, sexo: zone differs"},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        QuorvinTraveller traveller = Read(test.hand);
        EXPECT_EQ(Fields(traveller), test.fields);
        EXPECT_EQ(Problems(traveller), test.problems);
    }
    EXPECT_EQ(Read(minor).Adult, QUORVIN_TRAVELLER_MINOR);
    EXPECT_EQ(Flagged(Read(fillers).Changed), "nombre, apellido2");
    EXPECT_EQ(Flagged(Read(lowerNumber).Changed), "numeroDocumento, soporteDocumento");
    EXPECT_EQ(Flagged(Read(longName).Changed), "nombre");
    EXPECT_EQ(Flagged(Read(sexUnknown).Changed), "sexo");
    EXPECT_EQ(Read(zoneSexNone).Source[QUORVIN_TRAVELLER_SEXO], QUORVIN_TRAVELLER_FROM_VISUAL);
}

TEST(Traveller, NifAndNieLettersFollowTheMod23Rule) {
    const char letters[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    for (int rest = 0; rest < 23; ++rest) {
        SCOPED_TRACE(rest);
        char nif[16], wrong[16];
        std::snprintf(nif, sizeof nif, "%08d%c", 23 * 4347 + rest, letters[rest]);
        std::snprintf(wrong, sizeof wrong, "%08d%c", 23 * 4347 + rest, letters[(rest + 1) % 23]);
        EXPECT_EQ(Problems(Read(SpanishCard(nif))), "");
        EXPECT_EQ(Problems(Read(SpanishCard(wrong))), "numeroDocumento: NIF letter");
    }
    struct Case {
        const char* number;
        const char* problems;
    } cases[] = {
        {"12345678Z", ""},
        {"12345678A", "numeroDocumento: NIF letter"},
        {"1234567Z", "numeroDocumento: NIF form"},
        {"123456789", "numeroDocumento: NIF form"},
        {"1234567AZ", "numeroDocumento: NIF form"},
        {"12.345.678-Z", ""},
        {"X1234567L", "soporteDocumento: support form"},  // X counts 0
        {"Y1234567X", "soporteDocumento: support form"},  // Y counts 1
        {"Z1234567R", "soporteDocumento: support form"},  // Z counts 2
        {"X1234567R", "numeroDocumento: NIE letter, soporteDocumento: support form"},
        {"Y1234567L", "numeroDocumento: NIE letter, soporteDocumento: support form"},
        {"X12345678", "numeroDocumento: NIE form, soporteDocumento: support form"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.number);
        // A NIE makes the card a NIE card, whose support number has another form.
        EXPECT_EQ(Problems(Read(SpanishCard(test.number))), test.problems);
    }
    EXPECT_EQ(Problems(Read(SpanishCard("X1234567L", "E00000001"))), "");
    EXPECT_EQ(Problems(Read(SpanishCard("Y1234567X", "C12345678"))), "");
    EXPECT_EQ(Problems(Read(SpanishCard("Z1234567R", "BAZ123456"))), "soporteDocumento: support form");
}

TEST(Traveller, CenturiesAndTheAgeOfMajorityAtTheirEdges) {
    struct Case {
        const char* birth;
        long today;
        const char* read;
        int adult;
    } cases[] = {
        {"24/12/2008", 20261224, "2008-12-24", QUORVIN_TRAVELLER_ADULT},  // the 18th birthday
        {"25/12/2008", 20261224, "2008-12-25", QUORVIN_TRAVELLER_MINOR},
        {"29/02/2008", 20260228, "2008-02-29", QUORVIN_TRAVELLER_MINOR},
        {"29/02/2008", 20260301, "2008-02-29", QUORVIN_TRAVELLER_ADULT},
        {"29/02/2008", 20280229, "2008-02-29", QUORVIN_TRAVELLER_ADULT},
        {"2008-12-24", 20261224, "2008-12-24", QUORVIN_TRAVELLER_ADULT},
        {"24.12.1900", 20261224, "1900-12-24", QUORVIN_TRAVELLER_ADULT},
        {"24-12-2026", 20261224, "2026-12-24", QUORVIN_TRAVELLER_MINOR},  // born today
        {"24/12/26", 20261224, "2026-12-24", QUORVIN_TRAVELLER_MINOR},    // two digits: never after today
        {"25/12/26", 20261224, "1926-12-25", QUORVIN_TRAVELLER_ADULT},
        {"01/01/00", 20261224, "2000-01-01", QUORVIN_TRAVELLER_ADULT},
        {"29/02/00", 20261224, "2000-02-29", QUORVIN_TRAVELLER_ADULT},
        {"29/02/1900", 20261224, "", QUORVIN_TRAVELLER_AGE_UNKNOWN},      // 1900 had none
        {"14/3/1985", 20261224, "", QUORVIN_TRAVELLER_AGE_UNKNOWN},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.birth) + " on " + std::to_string(test.today));
        Hand hand = SpanishCard("00000000T");
        hand.record.DOB = test.birth;
        QuorvinTraveller traveller = Read(hand, test.today);
        EXPECT_STREQ(traveller.FechaNacimiento, test.read);
        EXPECT_EQ(traveller.Adult, test.adult);
    }
    struct Expiry {
        const char* written;
        const char* read;
    } expiries[] = {
        {"01/01/76", "2076-01-01"}, {"31/12/76", "2076-12-31"}, {"01/01/77", "1977-01-01"}, {"24/12/26", "2026-12-24"}};
    for (const Expiry& test : expiries) {
        SCOPED_TRACE(test.written);
        Hand hand = SpanishCard("00000000T");
        hand.record.Expires = test.written;
        EXPECT_STREQ(Read(hand).FechaExpiracion, test.read);
    }
    // A zone's birth date takes the century that keeps it before today.
    Hand zone = Passport("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                         "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
    EXPECT_STREQ(Read(zone, 20261224).FechaNacimiento, "1974-08-12");
}

TEST(Traveller, NationalitiesOfTheZoneAreMappedOrLeftOutWithAReason) {
    struct Case {
        const char* code;
        const char* nationality;
        const char* problems;
        int changed;
    } cases[] = {
        {"ESP", "ESP", "", 0},
        {"D<<", "DEU", "", 1},
        {"GBD", "GBR", "", 1},
        {"GBO", "GBR", "", 1},
        {"XXA", "", "nacionalidad: no country", 1},
        {"UNO", "", "nacionalidad: no country", 1},
        {"XOM", "", "nacionalidad: no country", 1},
        {"RKS", "", "nacionalidad: Kosovo", 1},
        {"UTO", "", "nacionalidad: not ISO", 1},
        {"SCG", "", "nacionalidad: not ISO", 1},  // withdrawn
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        // ICAO's specimen passport with another nationality, which no check digit covers.
        std::string line2 = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";
        line2.replace(10, 3, test.code);
        Hand hand = Passport("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", line2.c_str());
        hand.record.DocNumber = "L898902C3";
        QuorvinTraveller traveller = Read(hand);
        EXPECT_STREQ(traveller.Nacionalidad, test.nationality);
        EXPECT_EQ(traveller.Source[QUORVIN_TRAVELLER_NACIONALIDAD], QUORVIN_TRAVELLER_FROM_ZONE);
        EXPECT_EQ(traveller.Changed[QUORVIN_TRAVELLER_NACIONALIDAD], test.changed);
        // The specimen's issuing state UTO is no country either, but needs no problem.
        EXPECT_STREQ(traveller.PaisExpedicion, "");
        // The specimen expired in 2012.
        EXPECT_EQ(Problems(traveller),
                  std::string("fechaExpiracion: expired") + (*test.problems ? ", " : "") + test.problems);
    }
    EXPECT_STREQ(QuorvinTravellerIsoCountry("D"), "DEU");
    EXPECT_STREQ(QuorvinTravellerIsoCountry("ABW"), "ABW");
    EXPECT_STREQ(QuorvinTravellerIsoCountry("ZWE"), "ZWE");
    EXPECT_STREQ(QuorvinTravellerIsoCountry("KOS"), "");
    EXPECT_STREQ(QuorvinTravellerIsoCountry("ES"), "");
    EXPECT_STREQ(QuorvinTravellerIsoCountry("ESPA"), "");
    EXPECT_STREQ(QuorvinTravellerIsoCountry(nullptr), "");
}

// Random slots of any length and bytes, and zone results a host filled with
// anything: every text of the traveller stays terminated within its limit.
TEST(Traveller, AnyRecordAndZoneGiveATravellerWithinItsBounds) {
    std::mt19937 random(2026);
    const char alphabet[] = "0123456789ABCDEFXYZ<- /.abc\xC1\xD1\xE9";
    std::vector<std::string> texts(QUORVIN_SLOT_COUNT);
    struct Text {
        const char* name;
        size_t offset, size, limit;
    } const fields[] = {
        {"TipoDocumento", offsetof(QuorvinTraveller, TipoDocumento), 8, 4},
        {"NumeroDocumento", offsetof(QuorvinTraveller, NumeroDocumento), 16, 15},
        {"SoporteDocumento", offsetof(QuorvinTraveller, SoporteDocumento), 12, 9},
        {"Nombre", offsetof(QuorvinTraveller, Nombre), 52, 50},
        {"Apellido1", offsetof(QuorvinTraveller, Apellido1), 52, 50},
        {"Apellido2", offsetof(QuorvinTraveller, Apellido2), 52, 50},
        {"FechaNacimiento", offsetof(QuorvinTraveller, FechaNacimiento), 12, 10},
        {"FechaExpiracion", offsetof(QuorvinTraveller, FechaExpiracion), 12, 10},
        {"Nacionalidad", offsetof(QuorvinTraveller, Nacionalidad), 4, 3},
        {"PaisExpedicion", offsetof(QuorvinTraveller, PaisExpedicion), 4, 3},
        {"Sexo", offsetof(QuorvinTraveller, Sexo), 4, 1},
        {"PermisoTipo", offsetof(QuorvinTraveller, PermisoTipo), 8, 5},
        {"PermisoValidez", offsetof(QuorvinTraveller, PermisoValidez), 12, 10},
        {"PermisoNumero", offsetof(QuorvinTraveller, PermisoNumero), 28, 25},
    };
    for (int round = 0; round < 3000; ++round) {
        Hand hand;
        const char** slots = reinterpret_cast<const char**>(reinterpret_cast<char*>(&hand.record) + 8);
        for (int slot = 0; slot < QUORVIN_SLOT_COUNT; ++slot) {
            std::string& text = texts[slot];
            text.assign(random() % 4 ? random() % 12 : random() % 400, ' ');
            for (char& c : text)
                c = random() % 8 ? alphabet[random() % (sizeof alphabet - 1)] : static_cast<char>(1 + random() % 255);
            slots[slot] = random() % 3 ? text.c_str() : nullptr;
        }
        const char* const kinds[] = {"P", "C", "D"};
        if (random() % 4) hand.record.TipoDoc = kinds[random() % 3];
        QuorvinMrzResult zone;
        for (size_t i = 0; i < sizeof zone; ++i) reinterpret_cast<unsigned char*>(&zone)[i] = random() % 256;
        zone.Verdict = random() % 5;
        zone.Format = random() % 4;
        QuorvinTraveller traveller;
        int count = QuorvinTravellerFromRecord(&hand.record, random() % 2 ? &zone : nullptr, kToday, &traveller);
        ASSERT_EQ(count, traveller.ProblemCount) << "round " << round;
        ASSERT_LE(traveller.ProblemCount, QUORVIN_TRAVELLER_MAX_PROBLEMS);
        ASSERT_GE(traveller.Kind, 0);
        ASSERT_LT(traveller.Kind, QUORVIN_TRAVELLER_KIND_COUNT);
        for (const Text& field : fields) {
            const char* text = reinterpret_cast<const char*>(&traveller) + field.offset;
            ASSERT_LE(strnlen(text, field.size), field.limit) << field.name << ", round " << round;
        }
        for (int field = 0; field < QUORVIN_TRAVELLER_FIELD_COUNT; ++field)
            ASSERT_TRUE(traveller.Source[field] >= 0 && traveller.Source[field] <= 3) << field;
        for (char byte : traveller.Reserved) ASSERT_EQ(byte, 0);
    }
}

TEST(Traveller, BadArgumentsAndNamesOutOfRange) {
    QuorvinTraveller traveller;
    EXPECT_EQ(QuorvinTravellerFromRecord(nullptr, nullptr, kToday, nullptr), QUORVIN_TRAVELLER_BAD_ARGUMENT);
    Hand hand = SpanishCard("00000000T");
    std::memset(&traveller, 0x5A, sizeof traveller);
    EXPECT_EQ(QuorvinTravellerFromRecord(&hand.record, nullptr, 20260230, &traveller),
              QUORVIN_TRAVELLER_BAD_ARGUMENT);
    EXPECT_EQ(traveller.Kind, QUORVIN_TRAVELLER_UNKNOWN);
    EXPECT_EQ(traveller.ProblemCount, 0);
    EXPECT_STREQ(traveller.NumeroDocumento, "");
    EXPECT_EQ(QuorvinTravellerFromRecord(nullptr, nullptr, kToday, &traveller), 1);
    EXPECT_EQ(Problems(traveller), "no record");
    // A zone checked by the host gives the same traveller as one checked here.
    QuorvinMrzResult zone;
    const TIdData* back = Recognised({"es_id_back"}, 'D');
    ASSERT_NE(back, nullptr);
    QuorvinMrzCheckRecord(back, kToday, &zone);
    QuorvinTravellerFromRecord(back, &zone, kToday, &traveller);
    QuorvinTraveller checkedHere = Read(back);
    EXPECT_EQ(std::memcmp(&traveller, &checkedHere, sizeof traveller), 0);

    EXPECT_STREQ(QuorvinTravellerFieldName(QUORVIN_TRAVELLER_TIPO_DOCUMENTO), "tipoDocumento");
    EXPECT_STREQ(QuorvinTravellerFieldName(QUORVIN_TRAVELLER_PERMISO_NUMERO), "permisoNumero");
    EXPECT_STREQ(QuorvinTravellerFieldName(-1), "");
    EXPECT_STREQ(QuorvinTravellerFieldName(QUORVIN_TRAVELLER_FIELD_COUNT), "");
    EXPECT_EQ(QuorvinTravellerValue(&traveller, QUORVIN_TRAVELLER_PERMISO_NUMERO), traveller.PermisoNumero);
    EXPECT_STREQ(QuorvinTravellerValue(&traveller, QUORVIN_TRAVELLER_FIELD_COUNT), "");
    EXPECT_STREQ(QuorvinTravellerValue(nullptr, QUORVIN_TRAVELLER_NOMBRE), "");
    EXPECT_STREQ(QuorvinTravellerKindName(QUORVIN_TRAVELLER_DNI), "DNI");
    EXPECT_STREQ(QuorvinTravellerKindName(7), "");
    EXPECT_STREQ(QuorvinTravellerProblemText(QUORVIN_TRAVELLER_NIF_LETTER),
                 "La letra del NIF no corresponde a su número");
    EXPECT_STREQ(QuorvinTravellerProblemText(QUORVIN_TRAVELLER_PROBLEM_CODE_COUNT), "");
    for (int code = 1; code < QUORVIN_TRAVELLER_PROBLEM_CODE_COUNT; ++code)
        EXPECT_GT(std::strlen(QuorvinTravellerProblemText(code)), 10u) << code;
}

}  // namespace
