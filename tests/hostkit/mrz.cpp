// The zone checks of quorvin_mrz.h as a C++ host uses them: the specimen
// zones of ICAO Doc 9303, zones of each other format checked, the
// simulator's samples, every check digit broken once, characters of the
// wrong class, issuer variants, other formats, unreadable and random input,
// and the record's slots compared.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "quorvin_mrz.h"

namespace {

// Dates given as a number are year * 10000 + month * 100 + day, so this is 24 December 2026. A
// fixed day keeps the expected expiry results and centuries independent of the clock of the
// machine that runs the tests.
constexpr long kToday = 20261224;

// The three slots a zone is passed in, in order. An empty slot holds no line, so a two-line zone
// may sit in slots 1 and 2 or in slots 2 and 3. Slot numbers and the line numbers in a result then
// differ by one in the second case.
struct Zone {
    std::string line1, line2, line3;
};

// Callers pass a result they have not initialised, so whatever the tests read from it must have
// been written by the library during this call. The return value is the verdict, which
// CheckGuardedly also compares with the one stored in the result.
int Check(const Zone& zone, QuorvinMrzResult& result, long today = kToday) {
    return QuorvinMrzCheckLines(zone.line1.c_str(), zone.line2.c_str(), zone.line3.c_str(), today,
                                &result);
}

// The buffer has the size the header offers for a whole description. CheckGuardedly asserts that
// descriptions stay below that size, so the exact comparisons made on this text are not
// comparisons of a cut string.
std::string Describe(const QuorvinMrzResult& result) {
    char text[QUORVIN_MRZ_TEXT_SIZE];
    QuorvinMrzDescribe(&result, text, sizeof text);
    return text;
}

// The checks that fail, by name, in check order.
std::string FailingChecks(const QuorvinMrzResult& result) {
    // Joined with ", " as the library's own description joins them, so that a test can put
    // "invalid: " in front and compare the two. A digit that was not checked is left out, and the
    // result is empty when none fails.
    std::string names;
    for (int check = 0; check < QUORVIN_MRZ_CHECK_COUNT; ++check)
        if (result.Checks[check].Status == QUORVIN_MRZ_FAILS)
            names += (names.empty() ? "" : ", ") + std::string(QuorvinMrzCheckName(check));
    return names;
}

// Reads one field of a sample from the "Fields" section of its .ini file, where the key is the
// field's number in decimal: field 34 is the key "34".
std::string SampleField(const char* sample, int field) {
    char path[MAX_PATH];
    // The samples folder is looked for beside the running test program, not in the current
    // directory. The full path matters: GetPrivateProfileStringA looks for a bare file name in the
    // Windows directory.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    file = file.substr(0, file.rfind('\\') + 1) + "samples\\" + sample + ".ini";
    char text[256] = {};
    // A missing file or key gives the default "", so a sample that was not copied beside the
    // program shows up as a failed zone check in the test that uses it, not as an error here. A
    // value beyond 255 characters would be cut.
    GetPrivateProfileStringA("Fields", std::to_string(field).c_str(), "", text, sizeof text,
                             file.c_str());
    return text;
}

// A card's zone fills MrzLine1 to MrzLine3 (fields 36 to 38), a passport's
// MrzLine2 and MrzLine3 (fields 33 and 34).
Zone SampleZone(const char* sample, bool passport) {
    if (passport) return {"", SampleField(sample, 33), SampleField(sample, 34)};
    return {SampleField(sample, 36), SampleField(sample, 37), SampleField(sample, 38)};
}

// Returns a reference into the zone, so assigning to it changes the zone itself. The number is
// that of the slot, counted from 1, and a number other than 1 or 2 gives the third slot.
std::string& LineOf(Zone& zone, int line) {
    return line == 1 ? zone.line1 : line == 2 ? zone.line2 : zone.line3;
}

// The cast lets both overloads share one choice of line. It adds no way to write to a const zone,
// because the reference is handed back as const.
const std::string& LineOf(const Zone& zone, int line) { return LineOf(const_cast<Zone&>(zone), line); }

// Takes the zone by value, so the caller's one stays as it was and can serve the next case.
// Columns count from 1 as in the results: column 13 is index 12. The column must lie within the
// line, which rules out an empty slot. Check digits are not recomputed.
Zone Changed(Zone zone, int line, int column, char c) {
    LineOf(zone, line)[column - 1] = c;
    return zone;
}

// A zone with what the library should read from it. The text members point to string literals, so
// copies of a specimen can share them. An expiry of {} is all zeros and stands for a format that
// writes none.
struct Specimen {
    std::string name;
    Zone zone;
    int format;
    const char* documentNumber;
    const char* nationality;
    QuorvinMrzDate birth;
    const char* sex;
    QuorvinMrzDate expiry;
    const char* surnames;
    const char* givenNames;
    const char* optionalData1;
    const char* optionalData2 = "";
    const char* nif = "";
};

// ICAO Doc 9303's specimens (the TD3 passport, the TD1 card and its long
// number, the TD2 card), zones of the other formats checked, made here by
// their layouts, the simulator's samples that read right, and each format
// with its sex unspecified.
std::vector<Specimen> ValidZones() {
    // Other tests pick rows by position: 0, 2, 3, 8, 9 and 10 as TD1, TD2, TD3, FRA-ID, MRV-A and
    // MRV-B. A new row belongs at the end of the table, or those tests and the list of sexes below
    // will work on the wrong format.
    std::vector<Specimen> zones = {
        /* 0 */ {"ICAO TD1",
                 {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                  "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"},
                 QUORVIN_MRZ_TD1, "D23145890", "UTO", {1974, 8, 12}, "F", {2012, 4, 15},
                 "ERIKSSON", "ANNA MARIA", ""},
        /* 1 */ {"ICAO TD1, long number",
                 {"I<UTOD23145890<7349<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                  "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"},
                 QUORVIN_MRZ_TD1, "D23145890734", "UTO", {1974, 8, 12}, "F", {2012, 4, 15},
                 "ERIKSSON", "ANNA MARIA", ""},
        /* 2 */ {"ICAO TD2",
                 {"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "D231458907UTO7408122F1204159<<<<<<<6", ""},
                 QUORVIN_MRZ_TD2, "D23145890", "UTO", {1974, 8, 12}, "F", {2012, 4, 15},
                 "ERIKSSON", "ANNA MARIA", ""},
        /* 3 */ {"ICAO TD3",
                 {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                  "L898902C36UTO7408122F1204159ZE184226B<<<<<10", ""},
                 QUORVIN_MRZ_TD3, "L898902C3", "UTO", {1974, 8, 12}, "F", {2012, 4, 15},
                 "ERIKSSON", "ANNA MARIA", "ZE184226B"},
        /* 4 */ {"sample es_id_back", SampleZone("es_id_back", false), QUORVIN_MRZ_TD1,
                 "BAZ123456", "ESP", {1985, 3, 14}, "M", {2031, 6, 2}, "GARCIA LOPEZ",
                 "JUAN CARLOS", "00000000T", "", "00000000T"},
        /* 5 */ {"sample es_passport", SampleZone("es_passport", true), QUORVIN_MRZ_TD3,
                 "PAA000123", "ESP", {1975, 5, 20}, "F", {2030, 9, 15}, "MARTIN RUIZ",
                 "ANA MARIA", ""},
        /* 6 */ {"sample it_passport", SampleZone("it_passport", true), QUORVIN_MRZ_TD3,
                 "YA0000000", "ITA", {1969, 12, 1}, "M", {2028, 4, 30}, "ROSSI", "LUCA MARIO",
                 ""},
        /* 7 */ {"TD1, both optional data",
                 {"I<UTOD231458907AB12<<<<<<<<<<<", "7408122F1204159UTOXY7<<<<<<<<0",
                  "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"},
                 QUORVIN_MRZ_TD1, "D23145890", "UTO", {1974, 8, 12}, "F", {2012, 4, 15},
                 "ERIKSSON", "ANNA MARIA", "AB12", "XY7"},
        /* 8 */ {"FRA-ID",
                 {"IDFRAMOREAU<<<<<<<<<<<<<<<<<<<075012", "1305075012341CLAIRE<<ANNE<<8803126F2", ""},
                 QUORVIN_MRZ_FRA_ID, "130507501234", "FRA", {1988, 3, 12}, "F", {}, "MOREAU",
                 "CLAIRE ANNE", "075012"},
        /* 9 */ {"MRV-A",
                 {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                  "VA12345675UTO7408122F2712310ZE184226B<<<<<<<", ""},
                 QUORVIN_MRZ_MRV_A, "VA1234567", "UTO", {1974, 8, 12}, "F", {2027, 12, 31},
                 "ERIKSSON", "ANNA MARIA", "ZE184226B"},
        /* 10 */ {"MRV-B",
                  {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", "VB76543216UTO7408122F2706306<<<<<<<<", ""},
                  QUORVIN_MRZ_MRV_B, "VB7654321", "UTO", {1974, 8, 12}, "F", {2027, 6, 30},
                  "ERIKSSON", "ANNA MARIA", ""},
        /* 11 */ {"MRV-A, optional data to its end",
                  {"V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                   "VA12345675UTO7408122F27123101234567890ABCDEF", ""},
                  QUORVIN_MRZ_MRV_A, "VA1234567", "UTO", {1974, 8, 12}, "F", {2027, 12, 31},
                  "ERIKSSON", "ANNA MARIA", "1234567890ABCDE", "F"},
        /* 12 */ {"sample fr_id_old", SampleZone("fr_id_old", false), QUORVIN_MRZ_FRA_ID, "130507501234",
                  "FRA", {1988, 3, 12}, "F", {}, "MOREAU", "CLAIRE ANNE", "075012"},
        // FRA-ID's last check digit covers its sex; no other format's does.
        /* 13 */ {"FRA-ID, sex X",
                  {"IDFRAMOREAU<<<<<<<<<<<<<<<<<<<075012", "1305075012341CLAIRE<<ANNE<<8803126X6", ""},
                  QUORVIN_MRZ_FRA_ID, "130507501234", "FRA", {1988, 3, 12}, "X", {}, "MOREAU",
                  "CLAIRE ANNE", "075012"},
        /* 14 */ {"FRA-ID, sex <",
                  {"IDFRAMOREAU<<<<<<<<<<<<<<<<<<<075012", "1305075012341CLAIRE<<ANNE<<8803126<7", ""},
                  QUORVIN_MRZ_FRA_ID, "130507501234", "FRA", {1988, 3, 12}, "<", {}, "MOREAU",
                  "CLAIRE ANNE", "075012"},
    };
    // TD1, TD2, TD3, MRV-A and MRV-B with X and with "<" as the sex.
    const struct {
        // Index into the table above, with the column at which that format writes the sex: 8 in a
        // TD1 card's second line, 21 in the others listed. FRA-ID is missing here because a
        // changed sex needs another last check digit there, so its variants are written out in
        // full.
        size_t specimen;
        int column;  // of line 2
    } sexes[] = {{0, 8}, {2, 21}, {3, 21}, {9, 21}, {10, 21}};
    for (const auto& sex : sexes) {
        for (const char* written : {"X", "<"}) {
            // A copy and not a reference: the push_back below may move the vector's elements, and
            // a reference into it would then dangle.
            Specimen specimen = zones[sex.specimen];
            specimen.name += std::string(", sex ") + written;
            // The check digits can stay as they are, since in these five formats none covers the
            // sex. The zone therefore remains valid, which is what the tests expect of each
            // specimen.
            specimen.zone = Changed(specimen.zone, 2, sex.column, written[0]);
            specimen.sex = written;
            zones.push_back(specimen);
        }
    }
    // The fifteen rows of the table come first and the ten variants after them, so the positions
    // that other tests use are not shifted.
    return zones;
}

// Compares the parts one by one, so that a failure shows which of them is wrong; the last argument
// says which date it belongs to. For a date the format does not write, the three zeros are
// compared as well.
void ExpectDate(const QuorvinMrzDate& date, const QuorvinMrzDate& expected, const char* what) {
    EXPECT_EQ(date.Year, expected.Year) << what;
    EXPECT_EQ(date.Month, expected.Month) << what;
    EXPECT_EQ(date.Day, expected.Day) << what;
}

// Reads each specimen back in full. The fields come from its row, while the statuses that depend
// on the format alone are worked out here from three facts: FRA-ID has no expiry, visas have no
// composite digit, and TD3 alone has a digit over its optional data.
TEST(MrzCheck, ValidZonesGiveTheirFormatFieldsAndDates) {
    for (const Specimen& zone : ValidZones()) {
        SCOPED_TRACE(zone.name);
        QuorvinMrzResult result;
        // An ASSERT, so the test ends at the first zone that is not valid: comparing its fields
        // would add little. The description says what the library objected to.
        ASSERT_EQ(Check(zone.zone, result), QUORVIN_MRZ_VALID) << Describe(result);
        EXPECT_EQ(Describe(result), "valid");
        EXPECT_EQ(result.Format, zone.format);
        const QuorvinMrzFields& fields = result.Fields;
        EXPECT_STREQ(fields.DocumentNumber, zone.documentNumber);
        EXPECT_STREQ(fields.Nationality, zone.nationality);
        EXPECT_STREQ(fields.Sex, zone.sex);
        EXPECT_STREQ(fields.Surnames, zone.surnames);
        EXPECT_STREQ(fields.GivenNames, zone.givenNames);
        EXPECT_STREQ(fields.OptionalData1, zone.optionalData1);
        EXPECT_STREQ(fields.OptionalData2, zone.optionalData2);
        EXPECT_STREQ(fields.Nif, zone.nif);
        ExpectDate(fields.Birth, zone.birth, "birth");
        ExpectDate(fields.Expiry, zone.expiry, "expiry");
        // Puts the expiry into the form of kToday: 15 April 2012 gives 20120415, which is less
        // than 20261224, so expired; 31 December 2027 gives 20271231, not expired. A French card's
        // zeros give 0 and look expired here, which is why the test below asks for the French
        // format first.
        bool expired = zone.expiry.Year * 10000L + zone.expiry.Month * 100 + zone.expiry.Day < kToday;
        bool french = zone.format == QUORVIN_MRZ_FRA_ID;
        bool visa = zone.format == QUORVIN_MRZ_MRV_A || zone.format == QUORVIN_MRZ_MRV_B;
        EXPECT_EQ(result.Expired, french    ? QUORVIN_MRZ_EXPIRY_UNKNOWN
                                  : expired ? QUORVIN_MRZ_EXPIRED
                                            : QUORVIN_MRZ_NOT_EXPIRED);
        if (french) {
            EXPECT_STREQ(fields.ExpiryDate, "");
        }
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_EXPIRY_DATE].Status,
                  french ? QUORVIN_MRZ_NOT_CHECKED : QUORVIN_MRZ_HOLDS);
        // A passport without optional data still has its check digit looked at: the es_passport
        // specimen expects an empty field and a digit that holds.
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_OPTIONAL_DATA].Status,
                  zone.format == QUORVIN_MRZ_TD3 ? QUORVIN_MRZ_HOLDS : QUORVIN_MRZ_NOT_CHECKED);
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_COMPOSITE].Status,
                  visa ? QUORVIN_MRZ_NOT_CHECKED : QUORVIN_MRZ_HOLDS);
        EXPECT_EQ(result.SlipCount, 0);
        EXPECT_EQ(result.Warning, QUORVIN_MRZ_NO_WARNING);
        EXPECT_EQ(result.Problem, QUORVIN_MRZ_NO_PROBLEM);
        // Only lines were given, no record, so there was nothing to compare the zone with and each
        // slot must say so.
        for (int slot = 0; slot < QUORVIN_MRZ_SLOT_COUNT; ++slot)
            EXPECT_EQ(result.Agreement[slot], QUORVIN_MRZ_NOT_COMPARED);
    }
}

// The valid result serves as the map: it tells which digits the format has, where each one stands
// and what it should be. Each is then changed alone in a new copy of the zone, and the failures
// are compared with the one or two that must follow.
TEST(MrzCheck, EachCheckDigitBrokenOnceFailsThatCheckAndTheCompositeWhereThereIsOne) {
    for (const Specimen& specimen : ValidZones()) {
        QuorvinMrzResult valid;
        ASSERT_EQ(Check(specimen.zone, valid), QUORVIN_MRZ_VALID) << specimen.name;
        for (int check = 0; check < QUORVIN_MRZ_CHECK_COUNT; ++check) {
            const QuorvinMrzCheckDigit& digit = valid.Checks[check];
            // A digit the format does not have gives no place to change, for example the composite
            // of a visa or the expiry digit of a French card.
            if (digit.Status == QUORVIN_MRZ_NOT_CHECKED) continue;
            SCOPED_TRACE(specimen.name + ", " + QuorvinMrzCheckName(check));
            Zone broken = specimen.zone;
            // Lines are counted in the zone, which skips the passports' empty first slot.
            int line = digit.Line + (broken.line1.empty() ? 1 : 0);
            char& c = LineOf(broken, line)[digit.Column - 1];
            // Moves to the next digit, with 9 going round to 0, so the new one is certain to be
            // wrong. A filler may stand for the digit of an empty field and counts 0, so it
            // becomes 1: a 0 in its place would still hold.
            c = c == '<' ? '1' : static_cast<char>('0' + (c - '0' + 1) % 10);
            QuorvinMrzResult result;
            EXPECT_EQ(Check(broken, result), QUORVIN_MRZ_INVALID);
            std::string expected = QuorvinMrzCheckName(check);
            // The composite covers the other check digits. Its weights are 7, 3 and 1, and a digit
            // moved on by one, also from 9 to 0, changes the last figure of the sum by 7, 3 or 1,
            // never by 0. So it must fail too, and it comes last in check order.
            if (check != QUORVIN_MRZ_COMPOSITE &&
                valid.Checks[QUORVIN_MRZ_COMPOSITE].Status != QUORVIN_MRZ_NOT_CHECKED)
                expected += ", composite";
            EXPECT_EQ(FailingChecks(result), expected);
            EXPECT_EQ(Describe(result), "invalid: " + expected);
            // c is a reference into the broken zone, so this is the digit after the change. The
            // expected digit is the same as before, because a check digit is worked out from the
            // text it covers and not from itself.
            EXPECT_EQ(result.Checks[check].Found, c);
            EXPECT_EQ(result.Checks[check].Expected, digit.Expected);
        }
    }
}

// Takes a misread zone from a sample file to see that the check reports the text as it stands: the
// wrong digit with its place, and the raw line beside it.
TEST(MrzCheck, MisreadSampleFailsItsDocumentNumber) {
    QuorvinMrzResult result;
    EXPECT_EQ(Check(SampleZone("es_passport_misread", true), result), QUORVIN_MRZ_INVALID);
    EXPECT_EQ(Describe(result), "invalid: document number, composite");
    EXPECT_STREQ(result.Fields.DocumentNumber, "PABO00456");  // as read, not repaired
    const QuorvinMrzCheckDigit& digit = result.Checks[QUORVIN_MRZ_DOCUMENT_NUMBER];
    EXPECT_EQ(digit.Found, '5');
    // The line came in the third slot but is the zone's second, and that is the number reported.
    // Column 10 follows the nine characters of the document number.
    EXPECT_EQ(digit.Line, 2);
    EXPECT_EQ(digit.Column, 10);
    EXPECT_STREQ(result.Lines[1], SampleField("es_passport_misread", 34).c_str());
}

// Its last check digit covers the rest of both lines: every digit changed
// anywhere fails it. It has no expiry to check or judge.
TEST(MrzCheck, FrenchCardFailsForEveryDigitChanged) {
    // Row 8 is the FRA-ID specimen. The zone is copied out, since the vector it comes from is gone
    // after this statement.
    const Zone card = ValidZones()[8].zone;
    for (int line = 1; line <= 2; ++line) {
        for (size_t at = 0; at < LineOf(card, line).size(); ++at) {
            char c = LineOf(card, line)[at];
            // Letters and fillers are left out: putting a digit in their place would also test the
            // class of the character, which is the business of the next test.
            if (c < '0' || c > '9') continue;
            SCOPED_TRACE("line " + std::to_string(line) + ", column " + std::to_string(at + 1));
            QuorvinMrzResult result;
            // The same step to the next digit as above. With weights of 7, 3 and 1 it must alter
            // the last figure of the sum, and where the digit is the last check digit itself, it
            // no longer matches the sum. Changed works on a copy, so the card is whole again for
            // the next column.
            EXPECT_EQ(Check(Changed(card, line, at + 1, '0' + (c - '0' + 1) % 10), result),
                      QUORVIN_MRZ_INVALID);
            EXPECT_EQ(result.Checks[QUORVIN_MRZ_COMPOSITE].Status, QUORVIN_MRZ_FAILS);
            EXPECT_EQ(result.Checks[QUORVIN_MRZ_EXPIRY_DATE].Status, QUORVIN_MRZ_NOT_CHECKED);
            EXPECT_EQ(result.Expired, QUORVIN_MRZ_EXPIRY_UNKNOWN);
            // The description must not mention the expiry at all, neither as a failed check nor as
            // a date that is no date.
            EXPECT_EQ(Describe(result).find("expiry"), std::string::npos) << Describe(result);
        }
    }
}

// Each case puts one character of the wrong class into a valid zone. The name lines of TD1, TD3
// and the visas are covered by no check digit, so there the class is all that betrays the
// misreading; on a French card the composite fails as well.
TEST(MrzCheck, CharactersOfTheWrongClassNameTheFieldTheColumnAndTheLikelyOne) {
    const std::vector<Specimen> valid = ValidZones();
    const Zone& td1 = valid[0].zone;
    const Zone& td2 = valid[2].zone;
    const Zone& td3 = valid[3].zone;
    const Zone& french = valid[8].zone;
    const Zone& longVisa = valid[9].zone;
    const Zone& visa = valid[10].zone;
    // What one wrong character should lead to. The description lists the slip first and then,
    // after "; ", the checks and dates that fail because of it: an O in a TD1 birth date counts 24
    // where the 0 counted 0, which breaks the date's digit and the composite.
    struct Case {
        Zone zone;
        // For a check digit the field is QUORVIN_MRZ_FIELD_CHECK_DIGIT plus the number of the
        // check, so the two sets of constants must keep to this rule. Line and column count from
        // 1.
        int field, line, column;
        // The likely character is the lookalike of the class that belongs there, such as O for 0
        // or 8 for B. It is 0, the null character and not the digit, where there is none to
        // suggest, as for 7 or Q; the description then has no "(O?)" part.
        char found, likely;
        const char* description;
    } cases[] = {
        /* 0 */ {Changed(td3, 1, 12, '0'), QUORVIN_MRZ_FIELD_SURNAMES, 1, 12, '0', 'O',
                 "invalid: surnames, line 1, column 12: 0 where a letter must be (O?)"},
        /* 1 */ {Changed(td3, 2, 13, '0'), QUORVIN_MRZ_FIELD_NATIONALITY, 2, 13, '0', 'O',
                 "invalid: nationality, line 2, column 13: 0 where a letter must be (O?)"},
        /* 2 */ {Changed(td3, 1, 4, '7'), QUORVIN_MRZ_FIELD_ISSUING_STATE, 1, 4, '7', 0,
                 "invalid: issuing state, line 1, column 4: 7 where a letter must be"},
        /* 3 */ {Changed(td3, 1, 24, '1'), QUORVIN_MRZ_FIELD_GIVEN_NAMES, 1, 24, '1', 'I',
                 "invalid: given names, line 1, column 24: 1 where a letter must be (I?)"},
        /* 4 */ {Changed(td1, 3, 5, '5'), QUORVIN_MRZ_FIELD_SURNAMES, 3, 5, '5', 'S',
                 "invalid: surnames, line 3, column 5: 5 where a letter must be (S?)"},
        /* 5 */ {Changed(td1, 2, 3, 'O'), QUORVIN_MRZ_FIELD_BIRTH_DATE, 2, 3, 'O', '0',
                 "invalid: birth date, line 2, column 3: O where a digit must be (0?); "
                 "birth date, composite, birth date is no date"},
        /* 6 */ {Changed(td3, 2, 22, 'I'), QUORVIN_MRZ_FIELD_EXPIRY_DATE, 2, 22, 'I', '1',
                 "invalid: expiry date, line 2, column 22: I where a digit must be (1?); "
                 "expiry date, composite, expiry date is no date"},
        /* 7 */ {Changed(td3, 2, 44, 'O'), QUORVIN_MRZ_FIELD_CHECK_DIGIT + QUORVIN_MRZ_COMPOSITE, 2, 44,
                 'O', '0',
                 "invalid: composite check digit, line 2, column 44: O where a digit must be (0?); "
                 "composite"},
        /* 8 */ {Changed(td3, 2, 20, 'Z'), QUORVIN_MRZ_FIELD_CHECK_DIGIT + QUORVIN_MRZ_BIRTH_DATE, 2,
                 20, 'Z', '2',
                 "invalid: birth date check digit, line 2, column 20: Z where a digit must be (2?); "
                 "birth date, composite"},
        /* 9 */ {Changed(td3, 2, 10, 'G'), QUORVIN_MRZ_FIELD_CHECK_DIGIT + QUORVIN_MRZ_DOCUMENT_NUMBER,
                 2, 10, 'G', 0,
                 // G counts 16 and 6 counts 6: the composite cannot tell them apart.
                 "invalid: document number check digit, line 2, column 10: G where a digit must be; "
                 "document number"},
        /* 10 */ {Changed(french, 1, 7, '0'), QUORVIN_MRZ_FIELD_SURNAMES, 1, 7, '0', 'O',
                  "invalid: surnames, line 1, column 7: 0 where a letter must be (O?); composite"},
        /* 11 */ {Changed(french, 2, 17, '1'), QUORVIN_MRZ_FIELD_GIVEN_NAMES, 2, 17, '1', 'I',
                  "invalid: given names, line 2, column 17: 1 where a letter must be (I?); composite"},
        /* 12 */ {Changed(french, 2, 28, 'B'), QUORVIN_MRZ_FIELD_BIRTH_DATE, 2, 28, 'B', '8',
                  "invalid: birth date, line 2, column 28: B where a digit must be (8?); "
                  "birth date, composite, birth date is no date"},
        /* 13 */ {Changed(visa, 2, 13, '0'), QUORVIN_MRZ_FIELD_NATIONALITY, 2, 13, '0', 'O',
                  "invalid: nationality, line 2, column 13: 0 where a letter must be (O?)"},
        /* 14 */ {Changed(visa, 1, 7, '8'), QUORVIN_MRZ_FIELD_SURNAMES, 1, 7, '8', 'B',
                  "invalid: surnames, line 1, column 7: 8 where a letter must be (B?)"},
        /* 15 */ {SampleZone("pt_passport_zero_for_o", true), QUORVIN_MRZ_FIELD_SURNAMES, 1, 10, '0',
                  'O', "invalid: surnames, line 1, column 10: 0 where a letter must be (O?)"},
        // The sex: F, M, X or "<", which no check digit but FRA-ID's last covers.
        /* 16 */ {Changed(td1, 2, 8, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 8, 'Q', 0,
                  "invalid: sex, line 2, column 8: Q where F, M, X or < must be"},
        /* 17 */ {Changed(td1, 2, 8, '0'), QUORVIN_MRZ_FIELD_SEX, 2, 8, '0', 'O',
                  "invalid: sex, line 2, column 8: 0 where a letter must be (O?)"},
        /* 18 */ {Changed(td2, 2, 21, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 21, 'Q', 0,
                  "invalid: sex, line 2, column 21: Q where F, M, X or < must be"},
        /* 19 */ {Changed(td2, 2, 21, '1'), QUORVIN_MRZ_FIELD_SEX, 2, 21, '1', 'I',
                  "invalid: sex, line 2, column 21: 1 where a letter must be (I?)"},
        /* 20 */ {Changed(td3, 2, 21, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 21, 'Q', 0,
                  "invalid: sex, line 2, column 21: Q where F, M, X or < must be"},
        /* 21 */ {Changed(td3, 2, 21, '0'), QUORVIN_MRZ_FIELD_SEX, 2, 21, '0', 'O',
                  "invalid: sex, line 2, column 21: 0 where a letter must be (O?)"},
        /* 22 */ {Changed(french, 2, 35, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 35, 'Q', 0,
                  "invalid: sex, line 2, column 35: Q where F, M, X or < must be; composite"},
        /* 23 */ {Changed(french, 2, 35, '8'), QUORVIN_MRZ_FIELD_SEX, 2, 35, '8', 'B',
                  "invalid: sex, line 2, column 35: 8 where a letter must be (B?); composite"},
        /* 24 */ {Changed(longVisa, 2, 21, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 21, 'Q', 0,
                  "invalid: sex, line 2, column 21: Q where F, M, X or < must be"},
        /* 25 */ {Changed(longVisa, 2, 21, '5'), QUORVIN_MRZ_FIELD_SEX, 2, 21, '5', 'S',
                  "invalid: sex, line 2, column 21: 5 where a letter must be (S?)"},
        /* 26 */ {Changed(visa, 2, 21, 'Q'), QUORVIN_MRZ_FIELD_SEX, 2, 21, 'Q', 0,
                  "invalid: sex, line 2, column 21: Q where F, M, X or < must be"},
        /* 27 */ {Changed(visa, 2, 21, '7'), QUORVIN_MRZ_FIELD_SEX, 2, 21, '7', 0,
                  "invalid: sex, line 2, column 21: 7 where a letter must be"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        QuorvinMrzResult result;
        EXPECT_EQ(Check(c.zone, result), QUORVIN_MRZ_INVALID);
        EXPECT_EQ(Describe(result), c.description);
        // An ASSERT because the lines below read the first slip, which holds nothing meaningful if
        // none was found.
        ASSERT_EQ(result.SlipCount, 1);
        const QuorvinMrzSlip& slip = result.Slips[0];
        EXPECT_EQ(slip.Field, c.field);
        EXPECT_EQ(slip.Line, c.line);
        EXPECT_EQ(slip.Column, c.column);
        EXPECT_EQ(slip.Found, c.found);
        EXPECT_EQ(slip.Likely, c.likely);
        // The kind of problem follows from what was found. A digit means that a letter was
        // expected, and this goes for the sex too. A letter in the sex, such as Q, has its own
        // kind, because letters are allowed there but not that one. Elsewhere a letter stands
        // where a digit belongs.
        bool digit = c.found >= '0' && c.found <= '9';
        EXPECT_EQ(result.Problem, digit                                ? QUORVIN_MRZ_LETTER_EXPECTED
                                  : c.field == QUORVIN_MRZ_FIELD_SEX ? QUORVIN_MRZ_SEX_EXPECTED
                                                                     : QUORVIN_MRZ_DIGIT_EXPECTED);
        // The problem's place is that of the first slip, so a host that shows a single place needs
        // no look at the list.
        EXPECT_EQ(result.ProblemLine, c.line);
        EXPECT_EQ(result.ProblemColumn, c.column);
        EXPECT_EQ(result.Lines[c.line - 1][c.column - 1], c.found);  // nothing repaired
        // The field too keeps the character that was read, even one that is no sex, and not the
        // likely one.
        if (c.field == QUORVIN_MRZ_FIELD_SEX) {
            EXPECT_EQ(result.Fields.Sex[0], c.found);
        }
    }
}

TEST(MrzCheck, SlipsComeByLineAndColumnAndThoseBeyondTheKeptOnesAreCounted) {
    Zone zone = ValidZones()[3].zone;
    // Digits stand at columns 12, 16, 19, 22 and 25, each in place of a letter. No check digit
    // covers this line, so the slips are all there is to report about it.
    zone.line1 = "P<UTOERIKSS0N<<4NN4<M4RI4<<<<<<<<<<<<<<<<<<<";
    // Index 12 is column 13, the O of UTO. The nationality is outside the check digits as well, so
    // no failed check is added to the description.
    zone.line2[12] = '0';
    QuorvinMrzResult result;
    EXPECT_EQ(Check(zone, result), QUORVIN_MRZ_INVALID);
    EXPECT_EQ(result.SlipCount, 6);
    EXPECT_EQ(result.ProblemColumn, 12);
    int columns[QUORVIN_MRZ_MAX_SLIPS] = {};
    for (int i = 0; i < QUORVIN_MRZ_MAX_SLIPS; ++i) columns[i] = result.Slips[i].Column;
    // The five kept places, which also fixes the size of the list: with another
    // QUORVIN_MRZ_MAX_SLIPS the comparison fails and the numbers of this test need to be worked
    // out again.
    EXPECT_EQ(std::vector<int>(columns, columns + QUORVIN_MRZ_MAX_SLIPS),
              (std::vector<int>{12, 16, 19, 22, 25}));
    EXPECT_STREQ(result.Fields.Surnames, "ERIKSS0N");
    // Takes the last clause alone. Since no check fails here, it is the count of what was not
    // kept: 6 found less 5 kept is 1.
    EXPECT_EQ(Describe(result).substr(Describe(result).rfind("; ")), "; 1 more of the wrong class");
}

// Strict Doc 9303 takes a long number's check digit over the number alone;
// a Belgian card series counts the filler after its first 9 characters.
TEST(MrzCheck, BelgianLongNumberCheckedWithItsFillerIsValidWithAWarning) {
    // The number is 590330101285, written as 590330101, a filler, 285 and the digit. The first
    // nine characters add up to 100. Over the number alone the rest adds 2*7 + 8*3 + 5 = 43, so
    // the digit is 3. With the filler counted, the weights shift by one: 2*3 + 8 + 5*7 = 49, so it
    // is 9.
    const std::string names = "PEETERS<<JAN<<<<<<<<<<<<<<<<<<";
    struct Case {
        const char* what;
        Zone zone;
        int verdict, warning;
        // The digit the result should name as expected. It is 9 where the count with the filler
        // was accepted, and the strict 3 in the other cases, also where a Belgian card matches
        // neither count.
        char expected;
        const char* description;
    } cases[] = {
        /* 0 */ {"with the filler", {"IDBEL590330101<2859<<<<<<<<<<<", "8501019M3101012BEL<<<<<<<<<<<8", names},
                 QUORVIN_MRZ_VALID, QUORVIN_MRZ_NUMBER_CHECKED_WITH_FILLER, '9',
                 "valid; warning: document number check digit over the number and its filler "
                 "(Belgian card series)"},
        /* 1 */ {"strict", {"IDBEL590330101<2853<<<<<<<<<<<", "8501019M3101012BEL<<<<<<<<<<<0", names},
                 QUORVIN_MRZ_VALID, QUORVIN_MRZ_NO_WARNING, '3', "valid"},
        /* 2 */ {"another issuer", {"IDUTO590330101<2859<<<<<<<<<<<", "8501019M3101012UTO<<<<<<<<<<<8", names},
                 QUORVIN_MRZ_INVALID, QUORVIN_MRZ_NO_WARNING, '3', "invalid: document number"},
        /* 3 */ {"neither", {"IDBEL590330101<2855<<<<<<<<<<<", "8501019M3101012BEL<<<<<<<<<<<8", names},
                 QUORVIN_MRZ_INVALID, QUORVIN_MRZ_NO_WARNING, '3', "invalid: document number, composite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuorvinMrzResult result;
        EXPECT_EQ(Check(c.zone, result), c.verdict);
        EXPECT_EQ(result.Warning, c.warning);
        EXPECT_EQ(Describe(result), c.description);
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_DOCUMENT_NUMBER].Expected, c.expected);
        // Five characters of type and issuer, nine of the number, the filler and three more digits
        // come first, so the digit of this long number stands at column 19 and not at 15.
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_DOCUMENT_NUMBER].Column, 19);
        // The filler is dropped and the two parts are joined, whichever way the digit was counted.
        EXPECT_STREQ(result.Fields.DocumentNumber, "590330101285");
    }
}

// A known format that is not checked gets a verdict of its own and a name, but no fields. Shapes
// that miss it by little, such as a first line of 8 characters instead of 9, must fall back to
// unreadable with a reason.
TEST(MrzCheck, OtherFormatsAreNamedApartFromTextThatIsNoZone) {
    // A single line of 30 characters. In the cases below, the same length beginning with P1 or DU
    // is no licence and is reported as one line too few.
    const std::string euLicence = "D1UTO123456789ERIKSSON<<ANNA<<";
    struct Case {
        Zone zone;
        int verdict, format;
        const char* description;
    } cases[] = {
        /* 0 */ {{"AAA001D<<", "FAC123456UTO740812<<<<<<<<<<<<", "ERIKSSON<<ANNA<<<<<<<<<<<<<<<<"},
                 QUORVIN_MRZ_OTHER_FORMAT, QUORVIN_MRZ_CH_DL,
                 "other format: CH-DL (Swiss driving licence), not checked"},
        /* 1 */ {{"", euLicence, ""}, QUORVIN_MRZ_OTHER_FORMAT, QUORVIN_MRZ_EU_DL,
                 "other format: EU-DL (EU driving licence), not checked"},
        /* 2 */ {{"AAA001D<", "FAC123456UTO740812<<<<<<<<<<<<", "ERIKSSON<<ANNA<<<<<<<<<<<<<<<<"},
                 QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: line 1 has 8 characters, not 30"},
        // A Swiss licence's first line: the line that breaks the shape is named.
        /* 3 */ {{"AAA001D<<", "FAC123456UTO740812<<<<<<<<<<<", "ERIKSSON<<ANNA<<<<<<<<<<<<<<<<"},
                 QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: line 2 has 29 characters, not 30"},
        /* 4 */ {{"", "D1UTO123456789eRIKSSON<<ANNA<<", ""}, QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: line 1, column 15 is not 0-9, A-Z or <"},
        /* 5 */ {{"", "P1UTO123456789ERIKSSON<<ANNA<<", ""}, QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: 1 line, not 2 or 3"},
        /* 6 */ {{"Guest register, room 12", "paid", ""}, QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: line 1 has 23 characters, not 36 or 44"},
        // A TD1 card's name line alone.
        /* 7 */ {{"", "", "DUPONT<<JEAN<<<<<<<<<<<<<<<<<<"}, QUORVIN_MRZ_UNREADABLE, QUORVIN_MRZ_UNKNOWN,
                 "unreadable: 1 line, not 2 or 3"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        TIdData record;
        // Clears the whole record, so the slots that are not set below are null pointers and not
        // leftovers of the stack.
        std::memset(&record, 0, sizeof record);
        record.MrzLine1 = c.zone.line1.c_str();
        record.MrzLine2 = c.zone.line2.c_str();
        record.MrzLine3 = c.zone.line3.c_str();
        // Filled on purpose. Without a number in the record the slot would not be compared anyway,
        // and the check for QUORVIN_MRZ_NOT_COMPARED below would prove nothing.
        record.DocNumber = "FAC123456";
        QuorvinMrzResult result;
        EXPECT_EQ(QuorvinMrzCheckRecord(&record, kToday, &result), c.verdict);
        EXPECT_EQ(result.Format, c.format);
        EXPECT_EQ(Describe(result), c.description);
        EXPECT_STREQ(result.Fields.DocumentNumber, "");
        EXPECT_EQ(result.Checks[QUORVIN_MRZ_DOCUMENT_NUMBER].Status, QUORVIN_MRZ_NOT_CHECKED);
        EXPECT_EQ(result.Agreement[QUORVIN_MRZ_SLOT_DOCUMENT_NUMBER], QUORVIN_MRZ_NOT_COMPARED);
        EXPECT_EQ(result.Expired, QUORVIN_MRZ_EXPIRY_UNKNOWN);
    }
}

// The letter of a Spanish NIF follows from the number's remainder by 23. For 00000000 that is 0
// and the letter T, so R does not hold. The field stays empty in that case, and also for another
// issuer, while the optional data is given as it was read.
TEST(MrzCheck, TheNifOfASpanishCardIsTheOptionalDataWhenItsLetterHolds) {
    struct Case {
        Zone zone;
        const char* optionalData1;
        const char* nif;
    } cases[] = {
        /* 0 */ {SampleZone("es_id_back", false), "00000000T", "00000000T"},
        /* 1 */ {{"IDESPBAZ123456700000000R<<<<<<", "8503149M3106028ESP<<<<<<<<<<<9",
                  "GARCIA<LOPEZ<<JUAN<CARLOS<<<<<"}, "00000000R", ""},
        /* 2 */ {{"IDUTOBAZ123456700000000T<<<<<<", "8503149M3106028ESP<<<<<<<<<<<3",
                  "GARCIA<LOPEZ<<JUAN<CARLOS<<<<<"}, "00000000T", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        QuorvinMrzResult result;
        // The NIF has no say in the verdict: the check digits of these zones hold, so a wrong
        // letter leaves the zone valid.
        EXPECT_EQ(Check(cases[i].zone, result), QUORVIN_MRZ_VALID) << Describe(result);
        EXPECT_STREQ(result.Fields.OptionalData1, cases[i].optionalData1);
        EXPECT_STREQ(result.Fields.Nif, cases[i].nif);
    }
}

// Shows that correct check digits are not enough. The line is put together for each case with
// digits worked out for its dates, so the calendar is all that can make the zone invalid.
TEST(MrzCheck, DatesThatAreNoDatesMakeTheZoneInvalid) {
    // Check digits recomputed, so that only the dates are wrong.
    struct Case {
        // Both dates are written as YYMMDD, as in the zone. The expiry made of fillers is counted
        // as zeros by the check digit, which therefore holds, but it is still no date on a
        // passport.
        const char* birth;
        const char* expiry;
        const char* description;
    } cases[] = {
        /* 0 */ {"741312", "120415", "invalid: birth date is no date"},
        /* 1 */ {"740812", "120431", "invalid: expiry date is no date"},
        /* 2 */ {"010229", "120415", "invalid: birth date is no date"},  // 2001: no 29 February
        /* 3 */ {"000229", "<<<<<<", "invalid: expiry date is no date"}, // 2000 was a leap year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birth + std::string(" ") + c.expiry);
        std::string line2 = "L898902C36UTO";
        // The check digit worked out apart from the library: digits count as themselves, A to Z as
        // 10 to 35 and the filler as 0, with weights 7, 3, 1 in turn. For 120415 the sum is 7 + 6
        // + 0 + 28 + 3 + 5 = 49, which gives 9, as in the specimens.
        auto digit = [](const std::string& text) {
            int sum = 0;
            for (size_t i = 0; i < text.size(); ++i) {
                char ch = text[i];
                int value = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'Z' ? ch - 'A' + 10 : 0;
                // The string literal serves as an array of the three weights. The index stays
                // between 0 and 2, so its closing null is not used.
                sum += value * "\x07\x03\x01"[i % 3];
            }
            return static_cast<char>('0' + sum % 10);
        };
        // Adds the birth date with its digit, the sex, the expiry with its digit, and the optional
        // data with its digit 1. The line is then 43 characters long and lacks the composite.
        // Turning one operand into a std::string first is needed, since plain char pointers cannot
        // be added.
        line2 += c.birth + std::string(1, digit(c.birth)) + "F" + c.expiry + digit(c.expiry) +
                 "ZE184226B<<<<<1";
        // The composite covers columns 1 to 10, 14 to 20 and 22 to 43, which leaves out the
        // nationality and the sex. It is added as column 44.
        line2 += digit(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 22));
        QuorvinMrzResult result;
        EXPECT_EQ(Check({"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", line2, ""}, result),
                  QUORVIN_MRZ_INVALID);
        // Guards the test itself: if one of the digits above were wrong, the zone would be invalid
        // for that reason and the case would say nothing about dates.
        EXPECT_EQ(FailingChecks(result), "");
        EXPECT_EQ(Describe(result), c.description);
    }
}

// The zone writes two figures of the year, and the century is chosen from the date given. A birth
// may fall on that day but not after it: 261224 is 2026, 261225 is 1926. An expiry fifty years
// ahead is still taken as 2076, while 77 becomes 1977.
TEST(MrzCheck, CenturiesFollowTheDateGiven) {
    struct Case {
        const char* birth;
        const char* expiry;
        // The last case moves today to 1 January 2099. It shows that the century is not fixed at
        // 20: an expiry in 05 becomes 2105, and a birth in 85 becomes 2085.
        long today;
        int birthYear, expiryYear, expired;
    } cases[] = {
        /* 0 */ {"261224", "761224", 20261224, 2026, 2076, QUORVIN_MRZ_NOT_EXPIRED},
        /* 1 */ {"261225", "771224", 20261224, 1926, 1977, QUORVIN_MRZ_EXPIRED},
        /* 2 */ {"991231", "261224", 20261224, 1999, 2026, QUORVIN_MRZ_NOT_EXPIRED},  // its last day
        /* 3 */ {"000101", "261223", 20261224, 2000, 2026, QUORVIN_MRZ_EXPIRED},
        /* 4 */ {"850314", "050101", 20990101, 2085, 2105, QUORVIN_MRZ_NOT_EXPIRED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birth + std::string(" ") + c.expiry);
        std::string line2 = "D23145890<UTO";
        // The places of the check digits are filled with "<", as this test is about years. The
        // nine fillers at the end bring the line to the 36 characters of a TD2 card.
        line2 += c.birth + std::string("<M") + c.expiry + "<<<<<<<<<";
        QuorvinMrzResult result;
        // The verdict is left aside because the check digits were not worked out. The fields and
        // the expiry are looked at regardless of it.
        Check({"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", line2, ""}, result, c.today);
        EXPECT_EQ(result.Fields.Birth.Year, c.birthYear);
        EXPECT_EQ(result.Fields.Expiry.Year, c.expiryYear);
        EXPECT_EQ(result.Expired, c.expired);
    }
}

// The first reason found is the one reported, with its place. The raw lines are kept so that a
// host can still show what was read, while the fields stay empty and nothing is said about the
// expiry.
TEST(MrzCheck, UnreadableZonesSayWhyAndKeepTheRawText) {
    const std::string td3 = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
    const std::string td3b = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";
    const std::string td1 = "I<UTOD231458907<<<<<<<<<<<<<<<";
    struct Case {
        Zone zone;
        int problem, line, column;
        const char* description;
    } cases[] = {
        /* 0 */ {{"", "", td3b}, QUORVIN_MRZ_LINE_COUNT, 0, 0, "unreadable: 1 line, not 2 or 3"},
        /* 1 */ {{td3, td3b.substr(0, 43), ""}, QUORVIN_MRZ_LINE_LENGTH, 2, 0,
                 "unreadable: line 2 has 43 characters, not 44"},
        /* 2 */ {{td3 + "<", td3b, ""}, QUORVIN_MRZ_LINE_LENGTH, 1, 0,
                 "unreadable: line 1 has 45 characters, not 36 or 44"},
        /* 3 */ {{td1, td1, td1 + td1}, QUORVIN_MRZ_LINE_LENGTH, 3, 0,
                 "unreadable: line 3 has 47 characters or more, not 30"},
        /* 4 */ {{td3, td3b.substr(0, 43) + "\r", ""}, QUORVIN_MRZ_CHARACTER, 2, 44,
                 "unreadable: line 2, column 44 is not 0-9, A-Z or <"},
        /* 5 */ {{"P<UTOEriksson<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", td3b, ""}, QUORVIN_MRZ_CHARACTER, 1,
                 7, "unreadable: line 1, column 7 is not 0-9, A-Z or <"},
        /* 6 */ {{td3, "L898902C36UTO7408122F1204159ZE184226B<<<< 10", ""}, QUORVIN_MRZ_CHARACTER, 2,
                 42, "unreadable: line 2, column 42 is not 0-9, A-Z or <"},
        /* 7 */ {{td3, td3b.substr(0, 20) + "\xC9" + td3b.substr(21), ""}, QUORVIN_MRZ_CHARACTER, 2,
                 21, "unreadable: line 2, column 21 is not 0-9, A-Z or <"},
        /* 8 */ {{"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<", td3b, ""}, QUORVIN_MRZ_LINE_LENGTH, 2, 0,
                 "unreadable: line 2 has 44 characters, not 36"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        QuorvinMrzResult result;
        EXPECT_EQ(Check(c.zone, result), QUORVIN_MRZ_UNREADABLE);
        EXPECT_EQ(result.Format, QUORVIN_MRZ_UNKNOWN);
        EXPECT_EQ(result.Problem, c.problem);
        EXPECT_EQ(result.ProblemLine, c.line);
        EXPECT_EQ(result.ProblemColumn, c.column);
        EXPECT_EQ(Describe(result), c.description);
        EXPECT_EQ(result.Expired, QUORVIN_MRZ_EXPIRY_UNKNOWN);
        EXPECT_STREQ(result.Fields.DocumentNumber, "");
        std::string first = !c.zone.line1.empty() ? c.zone.line1
                            : !c.zone.line2.empty() ? c.zone.line2 : c.zone.line3;
        // A longer line is kept up to the room there is, with one place left for the closing null.
        // Without the cut here, a line longer than that would be compared with more text than the
        // result can hold.
        EXPECT_STREQ(result.Lines[0], first.substr(0, QUORVIN_MRZ_LINE_SIZE - 1).c_str());
    }
}

// Separates three things a host could confuse: no zone at all, which is absent and no error; a
// missing result or an impossible date, which is a bad argument; and calls for text with little
// room or numbers out of range, which must still give a proper string.
TEST(MrzCheck, NoZoneOrBadArgumentsAreReportedAsSuch) {
    QuorvinMrzResult result;
    // A null pointer and an empty string count alike as no line.
    EXPECT_EQ(QuorvinMrzCheckLines(nullptr, "", nullptr, kToday, &result), QUORVIN_MRZ_ABSENT);
    EXPECT_EQ(Describe(result), "absent");
    EXPECT_EQ(QuorvinMrzCheckRecord(nullptr, kToday, &result), QUORVIN_MRZ_ABSENT);
    EXPECT_EQ(QuorvinMrzCheckLines("A", "B", "C", kToday, nullptr), QUORVIN_MRZ_BAD_ARGUMENT);
    // No date, a negative one, month 13, 29 February in a year that is no leap year, day 0, and a
    // year written with two figures.
    for (long today : {0L, -20261224L, 20261301L, 20230229L, 20261200L, 991224L}) {
        EXPECT_EQ(Check(ValidZones()[3].zone, result, today), QUORVIN_MRZ_BAD_ARGUMENT) << today;
        EXPECT_EQ(Describe(result), "not checked: the date given is no date");
    }
    // A leap day is accepted. This call also leaves a valid result behind, which the calls to
    // QuorvinMrzDescribe below turn into text, so it must stay ahead of them.
    EXPECT_EQ(Check(ValidZones()[3].zone, result, 20240229), QUORVIN_MRZ_VALID);

    char text[8];
    std::memset(text, 'x', sizeof text);
    // With room for 3, two characters and the closing null are written and the 2 characters are
    // counted. The byte after them must still hold its x.
    EXPECT_EQ(QuorvinMrzDescribe(&result, text, 3), 2);
    EXPECT_STREQ(text, "va");
    EXPECT_EQ(text[3], 'x');
    EXPECT_EQ(QuorvinMrzDescribe(&result, text, 0), 0);
    // A null result gives a text of its own, cut here to the 7 characters that fit beside the
    // null.
    EXPECT_EQ(QuorvinMrzDescribe(nullptr, text, sizeof text), 7);
    EXPECT_STREQ(text, "no resu");
    EXPECT_STREQ(QuorvinMrzCheckName(-1), "");
    EXPECT_STREQ(QuorvinMrzCheckName(QUORVIN_MRZ_CHECK_COUNT), "");
    EXPECT_STREQ(QuorvinMrzSlotName(QUORVIN_MRZ_SLOT_COUNT), "");
    EXPECT_STREQ(QuorvinMrzFormatName(QUORVIN_MRZ_TD2), "TD2");
}

// A small fixed generator, so that a failure can be run again.
struct Random {
    // The fixed start makes each run produce the same zones. An added or removed call to Next
    // shifts all the values after it, so the inputs of later rounds change as well.
    unsigned state = 12345;
    unsigned Next(unsigned bound) {
        // The product wraps round at 32 bits, which is well defined for unsigned numbers. The
        // upper half is used because the low bits of such a generator repeat after a short while.
        // The bound must not be 0.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    }
};

// The result sits between guard bytes that must stay as they were.
struct Guarded {
    // The order of the members matters: the guards catch a write just before or just after the
    // result only because they are its direct neighbours.
    unsigned char before[64];
    QuorvinMrzResult result;
    unsigned char after[64];
};

// Checks what must be true of the outcome for whatever text goes in, and hands the verdict on
// through the vector, since a function that uses ASSERT must return void. The verdict is added
// last, so a zone that fails here adds none.
void CheckGuardedly(const Zone& zone, Random& random, std::vector<int>& verdicts) {
    Guarded guarded;
    // Fills the result as well as the guards, so a part of it that the library left unset would
    // hold junk and not zeros that look right.
    std::memset(&guarded, 0xA5, sizeof guarded);
    int verdict = Check(zone, guarded.result);
    for (unsigned char byte : guarded.before) ASSERT_EQ(byte, 0xA5);
    for (unsigned char byte : guarded.after) ASSERT_EQ(byte, 0xA5);
    ASSERT_EQ(verdict, guarded.result.Verdict);
    // Relies on the order of the constants, with valid the lowest and other format the highest
    // verdict. A bad argument is ruled out because the date and the pointers passed here are in
    // order.
    ASSERT_TRUE(verdict >= QUORVIN_MRZ_VALID && verdict <= QUORVIN_MRZ_OTHER_FORMAT &&
                verdict != QUORVIN_MRZ_BAD_ARGUMENT);
    char text[64];
    // Between 1 and 64, so that descriptions are cut at many places, down to room for the closing
    // null alone.
    int size = 1 + static_cast<int>(random.Next(sizeof text));
    int length = QuorvinMrzDescribe(&guarded.result, text, size);
    ASSERT_TRUE(length >= 0 && length < size);
    ASSERT_EQ(std::strlen(text), static_cast<size_t>(length));
    char whole[QUORVIN_MRZ_TEXT_SIZE];
    // Less than the size minus 1 and not just less than the size: a text that fills the buffer to
    // its end could have been cut, and this shows that the longest one seen was not.
    ASSERT_LT(QuorvinMrzDescribe(&guarded.result, whole, sizeof whole), QUORVIN_MRZ_TEXT_SIZE - 1);
    verdicts.push_back(verdict);
}

// Two kinds of input: lines made at random, which are mostly unreadable, and valid zones cut or
// changed at one place, which get past the first tests of length and alphabet and reach the checks
// behind them.
TEST(MrzCheck, RandomAndTruncatedLinesNeverCrashAndStayWithinTheResult) {
    Random random;
    std::vector<int> verdicts;
    // The filler is repeated to make it frequent, as it is in real zones. After it come characters
    // that no zone may hold, among them bytes above 127, which are negative where char is signed.
    const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<<<<<<<<<< a\r\xC9\x80\xFF";
    for (int round = 0; round < 3000; ++round) {
        Zone zone;
        for (int line = 1; line <= 3; ++line) {
            static const unsigned lengths[] = {0, 30, 36, 44, 29, 45, 60, 200};
            // Odd rounds take a length from the list, with the right ones, their near misses and
            // two that are far too long. Even rounds take one from 0 to 63.
            unsigned length = round % 2 ? lengths[random.Next(8)] : random.Next(64);
            for (unsigned i = 0; i < length; ++i)
                LineOf(zone, line) += alphabet[random.Next(sizeof alphabet - 1)];
        }
        // The beginnings that choose a format.
        static const char* const starts[] = {"IDFRA", "V<UTO", "D1UTO", "IDBEL"};
        // Random text would seldom begin like a known format. On a line shorter than 5 characters,
        // replace takes what there is and the line grows to the whole beginning, so an empty line
        // works too.
        if (round % 3 == 0) zone.line1.replace(0, 5, starts[random.Next(4)]);
        CheckGuardedly(zone, random, verdicts);
    }
    // Every valid zone cut short anywhere, and changed anywhere into a
    // character of the zone's alphabet: unreadable or readable, as it must.
    for (const Specimen& specimen : ValidZones()) {
        for (int line = 1; line <= 3; ++line) {
            const std::string whole = LineOf(specimen.zone, line);
            for (size_t cut = 0; cut < whole.size(); ++cut) {
                Zone zone = specimen.zone;
                // Cutting at 0 takes the line away altogether, which tests the count of lines,
                // while the other cuts test the length. The rest of the zone stays valid.
                LineOf(zone, line) = whole.substr(0, cut);
                CheckGuardedly(zone, random, verdicts);
                // A TD1 card's first line cut to 9 has a Swiss driving licence's shape.
                ASSERT_TRUE(verdicts.back() == QUORVIN_MRZ_UNREADABLE ||
                            verdicts.back() == QUORVIN_MRZ_OTHER_FORMAT)
                    << specimen.name << cut;
            }
            for (size_t at = 0; at < whole.size(); ++at) {
                Zone zone = specimen.zone;
                // The 37 characters are the zone's whole alphabet. The one drawn may be the one
                // already there, so a zone can stay valid; with its lengths and alphabet intact it
                // can at least not become unreadable.
                LineOf(zone, line)[at] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ<"[random.Next(37)];
                CheckGuardedly(zone, random, verdicts);
                ASSERT_NE(verdicts.back(), QUORVIN_MRZ_UNREADABLE) << specimen.name << at;
            }
        }
    }
    // One counter for each verdict up to the highest. The counts at the end make sure that the
    // random input reached these three outcomes, because a run that met nothing but unreadable
    // zones would pass without testing much.
    int seen[QUORVIN_MRZ_OTHER_FORMAT + 1] = {};
    for (int verdict : verdicts) ++seen[verdict];
    EXPECT_GT(seen[QUORVIN_MRZ_UNREADABLE], 0);
    EXPECT_GT(seen[QUORVIN_MRZ_INVALID], 0);
    EXPECT_GT(seen[QUORVIN_MRZ_VALID], 0);
}

// ---- The record's slots --------------------------------------------------

// The record of the sample passport as the library fills it.
TIdData PassportRecord() {
    // The record keeps bare pointers to these strings and is returned to the caller, so they must
    // outlive this function; as statics they do, and the file is read once. The other slots point
    // to literals.
    static const std::string line1 = SampleField("es_passport", 33);
    static const std::string line2 = SampleField("es_passport", 34);
    TIdData record;
    std::memset(&record, 0, sizeof record);
    record.StateId = record.CountryId = record.RegionId = -1;
    record.TipoDoc = "P";
    record.DOB = "20/05/1975";
    record.Expires = "15/09/2030";
    record.DocNumber = record.ID = "PAA000123";
    record.Sexo = "F";
    record.FirstName = "ANA MARÍA";
    record.Apellido1 = "MARTIN";
    record.Apellido2 = "RUIZ";
    record.MrzLine2 = line1.c_str();
    record.MrzLine3 = line2.c_str();
    record.CountryCode = record.CountryCode2 = "ESP";
    return record;
}

// Gives the slots' outcomes as one vector, in the order number, birth, expiry, sex, surnames,
// given names, so that a case can be compared in one step. An unexpected verdict is reported, but
// the outcomes are still returned.
std::vector<int> Agreement(const TIdData& record, int expectedVerdict = QUORVIN_MRZ_VALID) {
    QuorvinMrzResult result;
    EXPECT_EQ(QuorvinMrzCheckRecord(&record, kToday, &result), expectedVerdict) << Describe(result);
    return std::vector<int>(result.Agreement, result.Agreement + QUORVIN_MRZ_SLOT_COUNT);
}

// A passport's second line with another sex, kept until the next call.
const char* WithSex(const char* line, char sex) {
    // One string serves all calls, so the pointer from an earlier call shows the new line after
    // the next one. A test that needs two changed lines at once must copy the first.
    static std::string changed;
    changed = line;
    // Index 20 is column 21, the sex of a passport. No check digit covers it, so the zone stays
    // valid and the cases can expect the usual verdict.
    changed[20] = sex;
    return changed.c_str();
}

// Short names to keep the tables below readable. D is a slot that holds something else than the
// zone, N one for which there was nothing to compare.
constexpr int A = QUORVIN_MRZ_AGREES, D = QUORVIN_MRZ_DIFFERS, N = QUORVIN_MRZ_NOT_COMPARED;

// Each case starts from a record that agrees throughout and changes some of its slots, so the
// outcome shows how much freedom a slot has in its writing and where a real difference begins.
TEST(MrzRecord, SlotsAreComparedWithTheZone) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. It changes the
        // record in place, and the pointers it stores must outlive the call, as literals and the
        // string of WithSex do.
        void (*change)(TIdData&);
        std::vector<int> agreement;  // number, birth, expiry, sex, surnames, given names
    } cases[] = {
        /* 0 */ {"as read", [](TIdData&) {}, {A, A, A, A, A, A}},
        /* 1 */ {"ISO dates, blanks in the number", [](TIdData& r) {
                     // The separators are passed over in a number, so PAA 000-123 is the zone's
                     // PAA000123.
                     r.DOB = "1975-05-20", r.Expires = "2030-09-15", r.DocNumber = "PAA 000-123";
                 }, {A, A, A, A, A, A}},
        /* 2 */ {"dots and two-digit years", [](TIdData& r) {
                     // A slot's year of two figures gets its century as well: 75 matches the
                     // zone's 1975 and 30 its 2030.
                     r.DOB = "20.05.75", r.Expires = "15-09-30";
                 }, {A, A, A, A, A, A}},
        /* 3 */ {"other values", [](TIdData& r) {
                     // The surnames of both slots are compared together, so an added GIL makes
                     // them differ, and so does a given name that is missing from the slot.
                     r.DocNumber = "PAA000128", r.DOB = "21/05/1975", r.Expires = "15/09/2031",
                     r.Sexo = "M", r.Apellido2 = "RUÍZ GIL", r.FirstName = "ANA";
                 }, {D, D, D, D, D, D}},
        /* 4 */ {"month and day swapped, lower case", [](TIdData& r) {
                     // Dates with the year last are read day first, so 05/20/1975 has no month and
                     // differs. Case, accents and a hyphen in place of a blank make no difference.
                     r.DOB = "05/20/1975", r.Sexo = "f", r.Apellido1 = "martín", r.FirstName = "Ana-María";
                 }, {A, D, A, A, A, A}},
        /* 5 */ {"unreadable slots", [](TIdData& r) {
                     // A slot that holds text but cannot be read differs; it is not passed over as
                     // an empty one is. This goes for 2030/09/15 too, the zone's own date in a
                     // form that is not taken.
                     r.DOB = "20 de mayo", r.Expires = "2030/09/15", r.Sexo = "FF";
                 }, {A, D, D, D, A, A}},
        /* 6 */ {"empty slots", [](TIdData& r) {
                     // Null and empty text are the same here: the slot says nothing, so it cannot
                     // contradict the zone.
                     r.DocNumber = nullptr, r.DOB = "", r.Expires = nullptr, r.Sexo = nullptr,
                     r.Apellido1 = r.Apellido2 = nullptr, r.FirstName = nullptr;
                 }, {N, N, N, N, N, N}},
        /* 7 */ {"given names from GivenNames, middle name apart", [](TIdData& r) {
                     // GivenNames stands in when FirstName is null.
                     r.FirstName = nullptr, r.GivenNames = "ANA MARIA";
                 }, {A, A, A, A, A, A}},
        /* 8 */ {"middle name", [](TIdData& r) {
                     // First and middle name are joined before they are compared, and both
                     // surnames may stand in the first surname slot.
                     r.FirstName = "ANA", r.MiddleName = "MARÍA", r.Apellido1 = "MARTIN RUIZ",
                     r.Apellido2 = nullptr;
                 }, {A, A, A, A, A, A}},
        // X and "<" both leave the sex unspecified.
        /* 9 */ {"sex X in the zone and the slot", [](TIdData& r) {
                     r.MrzLine3 = WithSex(r.MrzLine3, 'X'), r.Sexo = "x";
                 }, {A, A, A, A, A, A}},
        /* 10 */ {"sex < in the zone, X in the slot", [](TIdData& r) {
                      r.MrzLine3 = WithSex(r.MrzLine3, '<'), r.Sexo = "X";
                  }, {A, A, A, A, A, A}},
        /* 11 */ {"sex X in the zone, F in the slot", [](TIdData& r) {
                      // The slot keeps the F of the base record. An unspecified sex in the zone is
                      // a value of its own and does not match any letter.
                      r.MrzLine3 = WithSex(r.MrzLine3, 'X');
                  }, {A, A, A, D, A, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIdData record = PassportRecord();
        c.change(record);
        EXPECT_EQ(Agreement(record), c.agreement);
    }
}

// The zone has no accents or apostrophes, so the slot's spelling is turned into the zone's. Ü may
// be written UE or U, ß becomes SS and an apostrophe disappears. A blank inside a name counts, so
// DU BOIS is not DUBOIS, but two blanks are the same as one.
TEST(MrzRecord, NamesAreComparedAsTheZoneSpellsThem) {
    struct Case {
        const char* zoneName;  // the name field of a TD1 card
        const char* surname1;
        const char* surname2;
        const char* givenNames;
        int surnames, given;
    } cases[] = {
        /* 0 */ {"MUELLER<<JOSE<ANGEL", "MÜLLER", nullptr, "JOSÉ ÁNGEL", A, A},
        /* 1 */ {"MULLER<<JOSE<ANGEL", "Müller", nullptr, "José Ángel", A, A},
        /* 2 */ {"OCONNOR<<SEAN", "O'CONNOR", nullptr, "SEÁN", A, A},
        /* 3 */ {"PENA<NIETO<<INES", "PEÑA", "NIETO", "INÉS", A, A},
        /* 4 */ {"STRASSE<<AEGIR", "STRAßE", nullptr, "ÆGIR", A, A},
        /* 5 */ {"DUBOIS<<JEAN<PIERRE", "DU BOIS", nullptr, "JEAN  PIERRE", D, A},
        /* 6 */ {"SMITH<JONES<<ANNA", "SMITH-JONES", nullptr, "ANNA", A, A},
        // A name field filled to its end may be cut short.
        /* 7 */ {"DE<LA<FUENTE<<MARIA<DEL<CARMEN", "DE LA FUENTE", nullptr, "MARÍA DEL CARMEN ROSA",
                 A, A},
        /* 8 */ {"DE<LA<FUENTE<<MARIA<DEL<CARMEN", "DE LA FUENTE", nullptr, "MARÍA DEL", A, D},
        /* 9 */ {"GARCIA<<JUAN", "GARCÍA", nullptr, "JUAN CARLOS", A, D},
        /* 10 */ {"GARCIA<<JUAN", "GARC?A", nullptr, "\x01\x02", D, D},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        std::string names = c.zoneName;
        // Fills the field to the 30 characters of a TD1 name line. The names of cases 7 and 8 have
        // that length already, so no filler follows them. That is why the extra ROSA in the slot
        // agrees there, while the extra CARLOS beside the short GARCIA<<JUAN differs.
        names.resize(30, '<');
        TIdData record;
        std::memset(&record, 0, sizeof record);
        // The first two lines come from the specimen card. No check digit of a TD1 card covers the
        // name line, so the zone stays valid with whatever name the case puts there.
        record.MrzLine1 = "I<UTOD231458907<<<<<<<<<<<<<<<";
        record.MrzLine2 = "7408122F1204159UTO<<<<<<<<<<<6";
        record.MrzLine3 = names.c_str();
        record.Apellido1 = c.surname1;
        record.Apellido2 = c.surname2;
        record.FirstName = c.givenNames;
        std::vector<int> agreement = Agreement(record);
        EXPECT_EQ(agreement[QUORVIN_MRZ_SLOT_SURNAMES], c.surnames);
        EXPECT_EQ(agreement[QUORVIN_MRZ_SLOT_GIVEN_NAMES], c.given);
    }
}

// FRA-ID writes no expiry: Expires is not compared; "<<" between the given
// names reads as a blank.
TEST(MrzRecord, AFrenchCardComparesItsOwnFieldsAndNoExpiry) {
    TIdData record;
    std::memset(&record, 0, sizeof record);
    record.MrzLine1 = "IDFRAMOREAU<<<<<<<<<<<<<<<<<<<075012";
    record.MrzLine2 = "1305075012341CLAIRE<<ANNE<<8803126F2";
    record.DocNumber = "130507501234";
    record.DOB = "12/03/1988";
    // Filled with a real date, so that the N expected for it comes from the format and not from an
    // empty slot.
    record.Expires = "14/05/2028";
    record.Sexo = "F";
    record.Apellido1 = "MOREAU";
    record.FirstName = "CLAIRE";
    record.MiddleName = "ANNE";
    EXPECT_EQ(Agreement(record), (std::vector<int>{A, A, N, A, A, A}));
    record.FirstName = "CLAIRE-ANNE";
    record.MiddleName = nullptr;
    // The surname field of this card still ends in fillers, so it was not cut short and the added
    // BLANC is a true difference.
    record.Apellido1 = "MOREAU BLANC";
    EXPECT_EQ(Agreement(record), (std::vector<int>{A, A, N, A, D, A}));
}

// Tells two kinds of bad zone apart: one that fails its checks but has readable fields is still
// compared slot by slot, one that cannot be read is not compared at all.
TEST(MrzRecord, AMisreadZoneStillSaysWhichSlotsDiffer) {
    TIdData record = PassportRecord();
    std::string misread = record.MrzLine3;
    // The O counts 24 where the 0 counted 0, and with the weight 7 of the fourth place that adds
    // 168, so the number's check digit no longer holds. The text is a copy, because the record
    // points to a string shared by later calls.
    misread[3] = 'O';  // PAAO00123
    record.MrzLine3 = misread.c_str();
    EXPECT_EQ(Agreement(record, QUORVIN_MRZ_INVALID), (std::vector<int>{D, A, A, A, A, A}));

    // Nine characters where the first line asks for 44, so there are no fields to compare,
    // although this is the very number in the DocNumber slot.
    record.MrzLine3 = "PAA000123";
    EXPECT_EQ(Agreement(record, QUORVIN_MRZ_UNREADABLE), (std::vector<int>{N, N, N, N, N, N}));
}

}  // namespace
