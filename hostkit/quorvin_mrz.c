/* Checks of a machine-readable zone (ICAO Doc 9303): see
 * include/quorvin_mrz.h. Plain C89 without the C runtime, so that the
 * object links into hosts of any language: no library calls, and clearing
 * goes through a volatile pointer so that the compiler makes no memset of
 * it. */
#include "quorvin_mrz.h"

#define MAX_LINE (QUORVIN_MRZ_LINE_SIZE - 1)
#define MAX_SLOT 256 /* characters of a record's slot looked at */

typedef struct Span {
    const char* text;
    int count;
} Span;

static void Clear(void* target, int size) {
    volatile char* byte = (volatile char*)target;
    while (size-- > 0) *byte++ = 0;
}

static int BoundedLength(const char* text, int max) {
    int length = 0;
    if (!text) return 0;
    while (length < max && text[length]) ++length;
    return length;
}

static int IsDigit(char c) { return c >= '0' && c <= '9'; }
static int IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
static int IsZoneCharacter(char c) { return IsDigit(c) || IsUpper(c) || c == '<'; }

static char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

/* Weights 7, 3, 1 over the spans as one text; digits as themselves, A-Z
 * as 10-35, "<" as 0. */
static char CheckDigitOf(const Span* spans, int spanCount) {
    int sum = 0, position = 0, s, i;
    static const int weights[3] = {7, 3, 1};
    for (s = 0; s < spanCount; ++s) {
        for (i = 0; i < spans[s].count; ++i, ++position) {
            char c = spans[s].text[i];
            int value = IsDigit(c) ? c - '0' : IsUpper(c) ? c - 'A' + 10 : 0;
            sum += value * weights[position % 3];
        }
    }
    return (char)('0' + sum % 10);
}

static char CheckDigitOfText(const char* text, int count) {
    Span span;
    span.text = text;
    span.count = count;
    return CheckDigitOf(&span, 1);
}

/* ---- Reading the zone ------------------------------------------------ */

/* count characters of a line (from 1), from start (from 0). */
typedef struct Field {
    int line;
    int start;
    int count;
} Field;

/* A name field of the zone; mayBeCut: the name fills it to its end, and
 * may go on beyond it. */
typedef struct Name {
    Field field;
    int mayBeCut;
} Name;

/* A zone being read, and the class each column's character must have:
 * the QUORVIN_MRZ_FIELD_... it belongs to, plus 1; 0 for any. */
typedef struct Reading {
    QuorvinMrzResult* result;
    long today;
    unsigned char classes[QUORVIN_MRZ_MAX_LINES][QUORVIN_MRZ_LINE_SIZE];
} Reading;

static int TextsEqual(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

static int StartsWith(const char* text, const char* prefix) {
    while (*prefix && *text == *prefix) ++text, ++prefix;
    return !*prefix;
}

static int HasExpiry(int format) { return format != QUORVIN_MRZ_FRA_ID; }

/* Copies count characters without the trailing fillers; each filler left
 * becomes fillerAs, and with runsAsOne a run of them one. */
static void CopyText(char* target, int size, const char* source, int count, char fillerAs,
                     int runsAsOne) {
    int i, length = 0;
    while (count > 0 && source[count - 1] == '<') --count;
    for (i = 0; i < count && length < size - 1; ++i) {
        if (source[i] == '<' && runsAsOne && i > 0 && source[i - 1] == '<') continue;
        target[length++] = source[i] == '<' ? fillerAs : source[i];
    }
    target[length] = 0;
}

/* A field as written, without its trailing fillers. */
static void CopyField(char* target, int size, const char* source, int count) {
    CopyText(target, size, source, count, '<', 0);
}

static void Expect(Reading* reading, int field, int line, int start, int count) {
    while (count-- > 0) reading->classes[line - 1][start++] = (unsigned char)(field + 1);
}

static void SetCheck(Reading* reading, int check, int line, int column, char expected) {
    QuorvinMrzCheckDigit* digit = &reading->result->Checks[check];
    digit->Found = reading->result->Lines[line - 1][column - 1];
    digit->Expected = expected;
    digit->Line = (char)line;
    digit->Column = (char)column;
    digit->Status = digit->Found == expected ? QUORVIN_MRZ_HOLDS : QUORVIN_MRZ_FAILS;
    Expect(reading, QUORVIN_MRZ_FIELD_CHECK_DIGIT + check, line, column - 1, 1);
}

/* The check digit of a long number at start as a Belgian card series
 * computes it: over its first 9 characters, the filler after them, and
 * the rest from more to end. */
static char CheckDigitWithFiller(const char* text, int start, int more, int end) {
    Span spans[2];
    spans[0].text = text + start, spans[0].count = 10;
    spans[1].text = text + more, spans[1].count = end - more;
    return CheckDigitOf(spans, 2);
}

/* The 9-character number at start with its check digit after it. With
 * longAllowed (TD1, TD2), a filler as that check digit says that the
 * number goes on at more, up to the filler after its own check digit,
 * within end. Returns where the optional data begins after it. */
static int ReadDocumentNumber(Reading* reading, int line, int start, int more, int end,
                              int longAllowed) {
    QuorvinMrzResult* result = reading->result;
    const char* text = result->Lines[line - 1];
    char number[sizeof result->Fields.DocumentNumber];
    char expected;
    int length = 9, checkAt = start + 9, optionalFrom = more, i;
    for (i = 0; i < 9; ++i) number[i] = text[start + i];
    if (longAllowed && text[checkAt] == '<' && text[start + 8] != '<' && text[more] != '<') {
        int stop = more;
        while (stop < end && text[stop] != '<') ++stop;
        for (i = more; i < stop - 1; ++i) number[length++] = text[i];
        checkAt = stop - 1;
        optionalFrom = stop < end ? stop + 1 : end;
    }
    expected = CheckDigitOfText(number, length);
    if (length > 9 && text[checkAt] != expected && StartsWith(result->Lines[0] + 2, "BEL") &&
        text[checkAt] == CheckDigitWithFiller(text, start, more, checkAt)) {
        expected = text[checkAt];
        result->Warning = QUORVIN_MRZ_NUMBER_CHECKED_WITH_FILLER;
    }
    SetCheck(reading, QUORVIN_MRZ_DOCUMENT_NUMBER, line, checkAt + 1, expected);
    CopyField(result->Fields.DocumentNumber, sizeof result->Fields.DocumentNumber, number, length);
    return optionalFrom;
}

static int DigitsAt(const char* text) {
    return IsDigit(text[0]) && IsDigit(text[1]) ? (text[0] - '0') * 10 + (text[1] - '0') : -1;
}

static int IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

static int IsDate(int year, int month, int day) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return 0;
    return day <= days[month - 1] + (month == 2 && IsLeapYear(year));
}

static long DateNumber(int year, int month, int day) {
    return (long)year * 10000L + month * 100L + day;
}

/* A YYMMDD field in the century chosen by the rule of the header. */
static void ReadDate(const char* yymmdd, int isBirth, long today, QuorvinMrzDate* date) {
    int todayYear = (int)(today / 10000), yy = DigitsAt(yymmdd), month = DigitsAt(yymmdd + 2),
        day = DigitsAt(yymmdd + 4), year;
    if (yy < 0 || month < 0 || day < 0) return;
    year = todayYear / 100 * 100 + yy;
    if (isBirth) {
        if (DateNumber(year, month, day) > today) year -= 100;
    } else if (year > todayYear + 50) {
        year -= 100;
    } else if (year < todayYear - 49) {
        year += 100;
    }
    if (!IsDate(year, month, day)) return;
    date->Year = year;
    date->Month = month;
    date->Day = day;
}

/* Where the primary identifier ends: at the first "<<", or the field's end. */
static int NameSplit(const char* names, int count) {
    int split = 0;
    while (split + 1 < count && !(names[split] == '<' && names[split + 1] == '<')) ++split;
    return split + 1 < count ? split : count;
}

static void SetName(const QuorvinMrzResult* result, Name* name, int line, int start, int count,
                    int fieldEnd) {
    name->field.line = line;
    name->field.start = start;
    name->field.count = count > 0 ? count : 0;
    name->mayBeCut = fieldEnd && result->Lines[line - 1][start + count - 1] != '<';
}

/* The surnames and the given names of the zone's format: FRA-ID's in
 * fields of their own, the others' in one field, split at "<<". */
static void NameFields(const QuorvinMrzResult* result, Name* surnames, Name* givenNames) {
    int line = 1, start = 5, count = result->LineLength[0] - 5, split;
    if (result->Format == QUORVIN_MRZ_FRA_ID) {
        SetName(result, surnames, 1, 5, 25, 1);
        SetName(result, givenNames, 2, 13, 14, 1);
        return;
    }
    if (result->Format == QUORVIN_MRZ_TD1) line = 3, start = 0, count = 30;
    split = NameSplit(result->Lines[line - 1] + start, count);
    SetName(result, surnames, line, start, split, split == count);
    SetName(result, givenNames, line, start + split + 2, count - split - 2, split < count);
}

static const char* TextOf(const QuorvinMrzResult* result, const Field* field) {
    return result->Lines[field->line - 1] + field->start;
}

static void ExpectField(Reading* reading, int classField, const Field* field) {
    Expect(reading, classField, field->line, field->start, field->count);
}

/* Document code, issuing state and the names. */
static void ReadHeader(Reading* reading) {
    QuorvinMrzResult* result = reading->result;
    QuorvinMrzFields* fields = &result->Fields;
    Name surnames, givenNames;
    NameFields(result, &surnames, &givenNames);
    CopyField(fields->DocumentCode, sizeof fields->DocumentCode, result->Lines[0], 2);
    CopyField(fields->IssuingState, sizeof fields->IssuingState, result->Lines[0] + 2, 3);
    Expect(reading, QUORVIN_MRZ_FIELD_ISSUING_STATE, 1, 2, 3);
    CopyText(fields->Surnames, sizeof fields->Surnames, TextOf(result, &surnames.field),
             surnames.field.count, ' ', 0);
    CopyText(fields->GivenNames, sizeof fields->GivenNames, TextOf(result, &givenNames.field),
             givenNames.field.count, ' ', result->Format == QUORVIN_MRZ_FRA_ID);
    ExpectField(reading, QUORVIN_MRZ_FIELD_SURNAMES, &surnames.field);
    ExpectField(reading, QUORVIN_MRZ_FIELD_GIVEN_NAMES, &givenNames.field);
}

static void ReadNationality(Reading* reading, int line, int at) {
    QuorvinMrzFields* fields = &reading->result->Fields;
    CopyField(fields->Nationality, sizeof fields->Nationality, reading->result->Lines[line - 1] + at,
              3);
    Expect(reading, QUORVIN_MRZ_FIELD_NATIONALITY, line, at, 3);
}

/* The birth date at `at` with its check digit after it. */
static void ReadBirthDate(Reading* reading, int line, int at) {
    const char* text = reading->result->Lines[line - 1] + at;
    QuorvinMrzFields* fields = &reading->result->Fields;
    CopyField(fields->BirthDate, sizeof fields->BirthDate, text, 6);
    SetCheck(reading, QUORVIN_MRZ_BIRTH_DATE, line, at + 7, CheckDigitOfText(text, 6));
    ReadDate(text, 1, reading->today, &fields->Birth);
    Expect(reading, QUORVIN_MRZ_FIELD_BIRTH_DATE, line, at, 6);
}

/* The sex at `at`, as written: no check digit covers it. */
static void ReadSex(Reading* reading, int line, int at) {
    reading->result->Fields.Sex[0] = reading->result->Lines[line - 1][at];
    Expect(reading, QUORVIN_MRZ_FIELD_SEX, line, at, 1);
}

/* Birth date, sex and expiry date with their check digits, from `at`. */
static void ReadDates(Reading* reading, int line, int at) {
    const char* expiry = reading->result->Lines[line - 1] + at + 8;
    QuorvinMrzFields* fields = &reading->result->Fields;
    ReadBirthDate(reading, line, at);
    ReadSex(reading, line, at + 7);
    CopyField(fields->ExpiryDate, sizeof fields->ExpiryDate, expiry, 6);
    SetCheck(reading, QUORVIN_MRZ_EXPIRY_DATE, line, at + 15, CheckDigitOfText(expiry, 6));
    ReadDate(expiry, 0, reading->today, &fields->Expiry);
    Expect(reading, QUORVIN_MRZ_FIELD_EXPIRY_DATE, line, at + 8, 6);
}

/* A Spanish identity card's NIF: 8 digits and the letter of their
 * remainder by 23, at the start of the optional data. */
static void ReadNif(QuorvinMrzFields* fields) {
    static const char letters[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    const char* text = fields->OptionalData1;
    long number = 0;
    int i;
    if (!TextsEqual(fields->DocumentCode, "ID") || !TextsEqual(fields->IssuingState, "ESP")) return;
    for (i = 0; i < 8; ++i) {
        if (!IsDigit(text[i])) return;
        number = number * 10 + (text[i] - '0');
    }
    if (text[8] != letters[number % 23]) return;
    for (i = 0; i < 9; ++i) fields->Nif[i] = text[i];
}

static void ReadTd1(Reading* reading) {
    QuorvinMrzFields* fields = &reading->result->Fields;
    const char* line1 = reading->result->Lines[0];
    const char* line2 = reading->result->Lines[1];
    Span composite[4];
    int optional = ReadDocumentNumber(reading, 1, 5, 15, 30, 1);
    CopyField(fields->OptionalData1, sizeof fields->OptionalData1, line1 + optional, 30 - optional);
    ReadDates(reading, 2, 0);
    ReadNationality(reading, 2, 15);
    CopyField(fields->OptionalData2, sizeof fields->OptionalData2, line2 + 18, 11);
    composite[0].text = line1 + 5, composite[0].count = 25;
    composite[1].text = line2, composite[1].count = 7;
    composite[2].text = line2 + 8, composite[2].count = 7;
    composite[3].text = line2 + 18, composite[3].count = 11;
    SetCheck(reading, QUORVIN_MRZ_COMPOSITE, 2, 30, CheckDigitOf(composite, 4));
    ReadHeader(reading);
    ReadNif(fields);
}

/* TD2 and TD3: the second line of `width` characters. */
static void ReadTd2OrTd3(Reading* reading, int width) {
    const char* line2 = reading->result->Lines[1];
    QuorvinMrzFields* fields = &reading->result->Fields;
    int optionalEnd = width - 1, optional;
    Span composite[3];
    optional = ReadDocumentNumber(reading, 2, 0, 28, optionalEnd, width == 36);
    ReadNationality(reading, 2, 10);
    ReadDates(reading, 2, 13);
    if (width == 44) {
        int i, blank = 1;
        optionalEnd = 42;
        for (i = 28; i < 42; ++i) blank &= line2[i] == '<';
        SetCheck(reading, QUORVIN_MRZ_OPTIONAL_DATA, 2, 43, CheckDigitOfText(line2 + 28, 14));
        /* An unused personal number may have a filler as its check digit. */
        if (blank && line2[42] == '<')
            reading->result->Checks[QUORVIN_MRZ_OPTIONAL_DATA].Status = QUORVIN_MRZ_HOLDS;
    }
    CopyField(fields->OptionalData1, sizeof fields->OptionalData1, line2 + optional,
              optionalEnd - optional);
    composite[0].text = line2, composite[0].count = 10;
    composite[1].text = line2 + 13, composite[1].count = 7;
    composite[2].text = line2 + 21, composite[2].count = width - 22;
    SetCheck(reading, QUORVIN_MRZ_COMPOSITE, 2, width, CheckDigitOf(composite, 3));
    ReadHeader(reading);
}

/* MRV-A and MRV-B: the second line as TD3's up to the expiry date, then
 * optional data without a check digit, and no composite. */
static void ReadVisa(Reading* reading, int width) {
    const char* line2 = reading->result->Lines[1];
    QuorvinMrzFields* fields = &reading->result->Fields;
    int first = sizeof fields->OptionalData1 - 1;
    ReadDocumentNumber(reading, 2, 0, 28, 28, 0);
    ReadNationality(reading, 2, 10);
    ReadDates(reading, 2, 13);
    if (first > width - 28) first = width - 28;
    CopyField(fields->OptionalData1, sizeof fields->OptionalData1, line2 + 28, first);
    CopyField(fields->OptionalData2, sizeof fields->OptionalData2, line2 + 28 + first,
              width - 28 - first);
    ReadHeader(reading);
}

/* The French identity card: the card number (12) and its check digit, the
 * given names, the birth date and its check digit, the sex, and a check
 * digit over all the rest of both lines. */
static void ReadFrenchCard(Reading* reading) {
    QuorvinMrzFields* fields = &reading->result->Fields;
    const char* line1 = reading->result->Lines[0];
    const char* line2 = reading->result->Lines[1];
    Span composite[2];
    SetCheck(reading, QUORVIN_MRZ_DOCUMENT_NUMBER, 2, 13, CheckDigitOfText(line2, 12));
    CopyField(fields->DocumentNumber, sizeof fields->DocumentNumber, line2, 12);
    ReadBirthDate(reading, 2, 27);
    ReadSex(reading, 2, 34);
    CopyField(fields->Nationality, sizeof fields->Nationality, "FRA", 3);
    CopyField(fields->OptionalData1, sizeof fields->OptionalData1, line1 + 30, 6);
    composite[0].text = line1, composite[0].count = 36;
    composite[1].text = line2, composite[1].count = 35;
    SetCheck(reading, QUORVIN_MRZ_COMPOSITE, 2, 36, CheckDigitOf(composite, 2));
    ReadHeader(reading);
}

/* ---- Characters of the wrong class --------------------------------------- */

/* The usual confusions of character recognition, both ways; 0 for none. */
static char LikelyCharacter(char found) {
    static const char pairs[] = "0O1I5S8B2Z";
    int i;
    for (i = 0; pairs[i]; i += 2) {
        if (pairs[i] == found) return pairs[i + 1];
        if (pairs[i + 1] == found) return pairs[i];
    }
    return 0;
}

static int IsLetterField(int field) { return field < QUORVIN_MRZ_FIELD_BIRTH_DATE; }

static int IsSex(char c) { return c == 'F' || c == 'M' || c == 'X' || c == '<'; }

static int IsOfWrongClass(int field, char c) {
    if (field == QUORVIN_MRZ_FIELD_SEX) return !IsSex(c);
    return IsLetterField(field) ? IsDigit(c) : IsUpper(c);
}

/* The problem of a slip: the class its field wants. */
static int ProblemOf(int field, char found) {
    if (IsDigit(found)) return QUORVIN_MRZ_LETTER_EXPECTED;
    return field == QUORVIN_MRZ_FIELD_SEX ? QUORVIN_MRZ_SEX_EXPECTED : QUORVIN_MRZ_DIGIT_EXPECTED;
}

static void AddSlip(QuorvinMrzResult* result, int field, int line, int column) {
    char found = result->Lines[line - 1][column - 1];
    int problem = ProblemOf(field, found);
    if (!result->SlipCount) {
        result->Problem = problem;
        result->ProblemLine = line;
        result->ProblemColumn = column;
    }
    if (result->SlipCount < QUORVIN_MRZ_MAX_SLIPS) {
        QuorvinMrzSlip* slip = &result->Slips[result->SlipCount];
        slip->Field = field;
        slip->Line = (char)line;
        slip->Column = (char)column;
        slip->Found = found;
        slip->Likely = problem == QUORVIN_MRZ_SEX_EXPECTED ? 0 : LikelyCharacter(found);
    }
    ++result->SlipCount;
}

/* Digits where letters must be, letters where digits must be, a letter
 * that is no sex, by line and column. */
static void FindSlips(const Reading* reading) {
    QuorvinMrzResult* result = reading->result;
    int line, column;
    for (line = 0; line < result->LineCount; ++line) {
        for (column = 0; column < result->LineLength[line]; ++column) {
            int field = reading->classes[line][column] - 1;
            char c = result->Lines[line][column];
            if (field >= 0 && IsOfWrongClass(field, c))
                AddSlip(result, field, line + 1, column + 1);
        }
    }
}

/* ---- The zone's shape -------------------------------------------------- */

static void Unreadable(QuorvinMrzResult* result, int problem, int line, int column) {
    result->Verdict = QUORVIN_MRZ_UNREADABLE;
    result->Problem = problem;
    result->ProblemLine = line;
    result->ProblemColumn = column;
}

static void TakeLines(QuorvinMrzResult* result, const char* const* lines) {
    int i, k;
    for (i = 0; i < QUORVIN_MRZ_MAX_LINES; ++i) {
        int length = BoundedLength(lines[i], MAX_LINE);
        if (!length) continue;
        for (k = 0; k < length; ++k) result->Lines[result->LineCount][k] = lines[i][k];
        result->LineLength[result->LineCount++] = length;
    }
}

static int IsOtherFormat(int format) {
    return format == QUORVIN_MRZ_CH_DL || format == QUORVIN_MRZ_EU_DL;
}

/* The format the line lengths and the first characters make, or
 * unreadable. */
static int FindFormat(QuorvinMrzResult* result) {
    const int* length = result->LineLength;
    const char* line1 = result->Lines[0];
    int i;
    if (result->LineCount == 3) {
        if (length[0] == 9 && length[1] == 30 && length[2] == 30) return QUORVIN_MRZ_CH_DL;
        /* After a Swiss licence's first line, the line that breaks its shape. */
        for (i = length[0] == 9 ? 1 : 0; i < 3; ++i)
            if (length[i] != 30) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, i + 1, 0), 0;
        return QUORVIN_MRZ_TD1;
    }
    /* D and the version of the layout; a TD1 card's name line alone never has a digit. */
    if (result->LineCount == 1 && length[0] == 30 && line1[0] == 'D' && IsDigit(line1[1]))
        return QUORVIN_MRZ_EU_DL;
    if (result->LineCount != 2) return Unreadable(result, QUORVIN_MRZ_LINE_COUNT, 0, 0), 0;
    if (length[0] != 36 && length[0] != 44) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, 1, 0), 0;
    if (length[1] != length[0]) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, 2, 0), 0;
    if (line1[0] == 'V') return length[0] == 36 ? QUORVIN_MRZ_MRV_B : QUORVIN_MRZ_MRV_A;
    if (length[0] == 36 && StartsWith(line1, "IDFRA")) return QUORVIN_MRZ_FRA_ID;
    return length[0] == 36 ? QUORVIN_MRZ_TD2 : QUORVIN_MRZ_TD3;
}

static int HasOnlyZoneCharacters(QuorvinMrzResult* result) {
    int line, column;
    for (line = 0; line < result->LineCount; ++line)
        for (column = 0; column < result->LineLength[line]; ++column)
            if (!IsZoneCharacter(result->Lines[line][column]))
                return Unreadable(result, QUORVIN_MRZ_CHARACTER, line + 1, column + 1), 0;
    return 1;
}

static int IsTodayADate(long today) {
    int year = (int)(today / 10000);
    return today > 0 && year >= 1000 && year <= 9999 &&
           IsDate(year, (int)(today / 100 % 100), (int)(today % 100));
}

static void Read(Reading* reading) {
    switch (reading->result->Format) {
    case QUORVIN_MRZ_TD1: ReadTd1(reading); break;
    case QUORVIN_MRZ_TD2: ReadTd2OrTd3(reading, 36); break;
    case QUORVIN_MRZ_TD3: ReadTd2OrTd3(reading, 44); break;
    case QUORVIN_MRZ_MRV_A: ReadVisa(reading, 44); break;
    case QUORVIN_MRZ_MRV_B: ReadVisa(reading, 36); break;
    default: ReadFrenchCard(reading); break;
    }
    FindSlips(reading);
}

static void Judge(QuorvinMrzResult* result, long today) {
    const QuorvinMrzFields* fields = &result->Fields;
    int hasExpiry = HasExpiry(result->Format), check;
    result->Verdict = QUORVIN_MRZ_VALID;
    for (check = 0; check < QUORVIN_MRZ_CHECK_COUNT; ++check)
        if (result->Checks[check].Status == QUORVIN_MRZ_FAILS) result->Verdict = QUORVIN_MRZ_INVALID;
    if (!fields->Birth.Month || (hasExpiry && !fields->Expiry.Month) || result->SlipCount)
        result->Verdict = QUORVIN_MRZ_INVALID;
    if (fields->Expiry.Month)
        result->Expired = today > DateNumber(fields->Expiry.Year, fields->Expiry.Month,
                                             fields->Expiry.Day)
                              ? QUORVIN_MRZ_EXPIRED
                              : QUORVIN_MRZ_NOT_EXPIRED;
}

int QUORVIN_CDECL QuorvinMrzCheckLines(const char* line1, const char* line2, const char* line3,
                                       long today, QuorvinMrzResult* result) {
    const char* lines[QUORVIN_MRZ_MAX_LINES];
    Reading reading;
    if (!result) return QUORVIN_MRZ_BAD_ARGUMENT;
    Clear(result, sizeof *result);
    result->Expired = QUORVIN_MRZ_EXPIRY_UNKNOWN;
    lines[0] = line1, lines[1] = line2, lines[2] = line3;
    TakeLines(result, lines);
    if (!IsTodayADate(today)) return result->Verdict = QUORVIN_MRZ_BAD_ARGUMENT;
    if (!result->LineCount) return result->Verdict = QUORVIN_MRZ_ABSENT;
    result->Format = FindFormat(result);
    if (!result->Format || !HasOnlyZoneCharacters(result)) {
        result->Format = QUORVIN_MRZ_UNKNOWN;
        return result->Verdict;
    }
    if (IsOtherFormat(result->Format)) return result->Verdict = QUORVIN_MRZ_OTHER_FORMAT;
    Clear(&reading, sizeof reading);
    reading.result = result;
    reading.today = today;
    Read(&reading);
    Judge(result, today);
    return result->Verdict;
}

/* ---- Agreement with the record --------------------------------------- */

/* How the zone writes a Windows-1252 letter from 0xC0 on: one spelling, or
 * two with "|" between them; "" is not a letter. */
static const char kLatinLetters[64][6] = {
    "A", "A", "A", "A", "AE|A", "AA|A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "OE|O", "", "OE", "U", "U", "U", "UE|U", "Y", "TH", "SS",
    "A", "A", "A", "A", "AE|A", "AA|A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "OE|O", "", "OE", "U", "U", "U", "UE|U", "Y", "TH", "Y"};

/* The spellings of one character of a name; kSeparator for a blank or a
 * hyphen, kLeftOut for what the zone leaves out, "" for what it cannot
 * write. */
static const char kSeparator[] = "<";
static const char kLeftOut[] = "-";

static const char* SpellingOf(unsigned char c, char* ascii) {
    if (c == ' ' || c == '-' || c == ',' || c == '<') return kSeparator;
    if (c == '\'' || c == '.' || c == '`' || c == 0x92 || c == 0xB4) return kLeftOut;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        ascii[0] = Upper((char)c);
        ascii[1] = 0;
        return ascii;
    }
    if (c >= 0xC0) return kLatinLetters[c - 0xC0];
    switch (c) {
    case 0x8A: case 0x9A: return "S";
    case 0x8E: case 0x9E: return "Z";
    case 0x8C: case 0x9C: return "OE";
    case 0x9F: return "Y";
    default: return "";
    }
}

typedef struct NameMatch {
    const char* zone;
    int zoneLength;
    unsigned char reach[QUORVIN_MRZ_LINE_SIZE]; /* zone positions the text so far can end at */
    int ended;                                  /* the whole zone was matched at some point */
    int pendingSeparator;
    int started;
} NameMatch;

static int SpelledAt(const NameMatch* match, int at, const char* spelling, int length) {
    int i;
    if (at + length > match->zoneLength) return 0;
    for (i = 0; i < length; ++i)
        if (match->zone[at + i] != spelling[i]) return 0;
    return 1;
}

/* Moves every reachable position over one of the spellings ("A|B"). */
static void Step(NameMatch* match, const char* spellings) {
    unsigned char next[QUORVIN_MRZ_LINE_SIZE];
    int p;
    for (p = 0; p <= match->zoneLength; ++p) next[p] = 0;
    for (p = 0; p <= match->zoneLength; ++p) {
        const char* spelling = spellings;
        if (!match->reach[p]) continue;
        while (*spelling) {
            int length = 0;
            while (spelling[length] && spelling[length] != '|') ++length;
            if (length && SpelledAt(match, p, spelling, length)) next[p + length] = 1;
            spelling += spelling[length] ? length + 1 : length;
        }
    }
    for (p = 0; p <= match->zoneLength; ++p) match->reach[p] = next[p];
    if (match->reach[match->zoneLength]) match->ended = 1;
}

static void MatchText(NameMatch* match, const char* text) {
    int length = BoundedLength(text, MAX_SLOT), i;
    char ascii[2];
    for (i = 0; i < length; ++i) {
        const char* spelling = SpellingOf((unsigned char)text[i], ascii);
        if (spelling == kLeftOut) continue;
        if (spelling == kSeparator) {
            match->pendingSeparator = match->started;
            continue;
        }
        if (match->pendingSeparator) Step(match, kSeparator);
        match->pendingSeparator = 0;
        match->started = 1;
        Step(match, *spelling ? spelling : "?");
    }
}

/* Whether the zone's name (fillers between words) spells first and second
 * joined by a blank; mayBeCut: the zone need only begin it. */
static int NameAgreement(const char* first, const char* second, const char* zone, int mayBeCut) {
    NameMatch match;
    int p;
    if (!BoundedLength(first, 1) && !BoundedLength(second, 1)) return QUORVIN_MRZ_NOT_COMPARED;
    match.zone = zone;
    match.zoneLength = BoundedLength(zone, MAX_LINE);
    for (p = 0; p <= match.zoneLength; ++p) match.reach[p] = p == 0;
    match.ended = match.pendingSeparator = match.started = 0;
    MatchText(&match, first);
    match.pendingSeparator = match.started;
    MatchText(&match, second);
    return match.reach[match.zoneLength] || (mayBeCut && match.ended) ? QUORVIN_MRZ_AGREES
                                                                       : QUORVIN_MRZ_DIFFERS;
}

static int DocumentNumberAgreement(const char* slot, const char* number) {
    char written[MAX_SLOT + 1];
    int length = BoundedLength(slot, MAX_SLOT), count = 0, i;
    if (!length) return QUORVIN_MRZ_NOT_COMPARED;
    for (i = 0; i < length; ++i)
        if (slot[i] != ' ' && slot[i] != '-') written[count++] = Upper(slot[i]);
    written[count] = 0;
    return TextsEqual(written, number) ? QUORVIN_MRZ_AGREES : QUORVIN_MRZ_DIFFERS;
}

static int IsDateSeparator(char c) { return c == '/' || c == '.' || c == '-'; }

/* The slot's date as YYMMDD, or "" when it is in none of the formats. */
static void SlotDateAsZone(const char* slot, int length, char* yymmdd) {
    const char* year;
    const char* month;
    const char* day;
    int century, i; /* where a four-digit year begins, or -1 */
    yymmdd[0] = 0;
    if ((length == 10 || length == 8) && IsDateSeparator(slot[2]) && slot[5] == slot[2]) {
        day = slot, month = slot + 3, year = slot + length - 2;
        century = length == 10 ? 6 : -1;
    } else if (length == 10 && slot[4] == '-' && slot[7] == '-') {
        year = slot + 2, month = slot + 5, day = slot + 8;
        century = 0;
    } else {
        return;
    }
    if (century >= 0 && (!IsDigit(slot[century]) || !IsDigit(slot[century + 1]))) return;
    for (i = 0; i < 2; ++i) yymmdd[i] = year[i], yymmdd[2 + i] = month[i], yymmdd[4 + i] = day[i];
    yymmdd[6] = 0;
    for (i = 0; i < 6; ++i)
        if (!IsDigit(yymmdd[i])) yymmdd[0] = 0;
}

static int DateAgreement(const char* slot, const char* zoneDate) {
    char written[8];
    int length = BoundedLength(slot, MAX_SLOT);
    if (!length) return QUORVIN_MRZ_NOT_COMPARED;
    SlotDateAsZone(slot, length, written);
    return written[0] && TextsEqual(written, zoneDate) ? QUORVIN_MRZ_AGREES : QUORVIN_MRZ_DIFFERS;
}

/* X and "<" alike: both say the sex is not specified. */
static char SexAsFiller(char sex) { return sex == 'X' ? '<' : sex; }

static int SexAgreement(const char* slot, char zoneSex) {
    int length = BoundedLength(slot, MAX_SLOT), start = 0;
    char sex;
    while (length > 0 && slot[length - 1] == ' ') --length;
    while (start < length && slot[start] == ' ') ++start;
    if (start == length) return QUORVIN_MRZ_NOT_COMPARED;
    sex = SexAsFiller(Upper(slot[start]));
    return length - start == 1 && sex == SexAsFiller(zoneSex) ? QUORVIN_MRZ_AGREES
                                                              : QUORVIN_MRZ_DIFFERS;
}

/* A name of the zone as written, a single filler between FRA-ID's given
 * names. */
static void ZoneName(const QuorvinMrzResult* result, const Name* name, char* text) {
    CopyText(text, QUORVIN_MRZ_LINE_SIZE, TextOf(result, &name->field), name->field.count, '<',
             result->Format == QUORVIN_MRZ_FRA_ID);
}

static void CompareWithRecord(QuorvinMrzResult* result, const TIdData* record) {
    const QuorvinMrzFields* fields = &result->Fields;
    int* agreement = result->Agreement;
    char surnames[QUORVIN_MRZ_LINE_SIZE], givenNames[QUORVIN_MRZ_LINE_SIZE];
    Name surnamesField, givenNamesField;
    int firstNameGiven = BoundedLength(record->FirstName, 1), cut;
    agreement[QUORVIN_MRZ_SLOT_DOCUMENT_NUMBER] =
        DocumentNumberAgreement(record->DocNumber, fields->DocumentNumber);
    agreement[QUORVIN_MRZ_SLOT_BIRTH_DATE] = DateAgreement(record->DOB, fields->BirthDate);
    if (HasExpiry(result->Format))
        agreement[QUORVIN_MRZ_SLOT_EXPIRY_DATE] = DateAgreement(record->Expires, fields->ExpiryDate);
    agreement[QUORVIN_MRZ_SLOT_SEX] = SexAgreement(record->Sexo, fields->Sex[0]);
    NameFields(result, &surnamesField, &givenNamesField);
    ZoneName(result, &surnamesField, surnames);
    ZoneName(result, &givenNamesField, givenNames);
    agreement[QUORVIN_MRZ_SLOT_SURNAMES] =
        NameAgreement(record->Apellido1, record->Apellido2, surnames, surnamesField.mayBeCut);
    cut = givenNamesField.mayBeCut;
    agreement[QUORVIN_MRZ_SLOT_GIVEN_NAMES] =
        firstNameGiven ? NameAgreement(record->FirstName, record->MiddleName, givenNames, cut)
                       : NameAgreement(record->GivenNames, 0, givenNames, cut);
}

int QUORVIN_CDECL QuorvinMrzCheckRecord(const TIdData* record, long today,
                                        QuorvinMrzResult* result) {
    int verdict;
    if (!record) return QuorvinMrzCheckLines(0, 0, 0, today, result);
    verdict = QuorvinMrzCheckLines(record->MrzLine1, record->MrzLine2, record->MrzLine3, today, result);
    if (verdict == QUORVIN_MRZ_VALID || verdict == QUORVIN_MRZ_INVALID) CompareWithRecord(result, record);
    return verdict;
}

/* ---- Names and words --------------------------------------------------- */

const char* QUORVIN_CDECL QuorvinMrzCheckName(int check) {
    static const char* const names[QUORVIN_MRZ_CHECK_COUNT] = {
        "document number", "birth date", "expiry date", "optional data", "composite"};
    return check >= 0 && check < QUORVIN_MRZ_CHECK_COUNT ? names[check] : "";
}

const char* QUORVIN_CDECL QuorvinMrzSlotName(int slot) {
    static const char* const names[QUORVIN_MRZ_SLOT_COUNT] = {
        "document number", "birth date", "expiry date", "sex", "surnames", "given names"};
    return slot >= 0 && slot < QUORVIN_MRZ_SLOT_COUNT ? names[slot] : "";
}

#define FORMAT_COUNT (QUORVIN_MRZ_EU_DL + 1)

const char* QUORVIN_CDECL QuorvinMrzFormatName(int format) {
    static const char* const names[FORMAT_COUNT] = {"",      "TD1",   "TD2",   "TD3",   "FRA-ID",
                                                    "MRV-A", "MRV-B", "CH-DL", "EU-DL"};
    return format >= 0 && format < FORMAT_COUNT ? names[format] : "";
}

const char* QUORVIN_CDECL QuorvinMrzFieldName(int field) {
    static const char* const names[QUORVIN_MRZ_FIELD_COUNT] = {
        "issuing state", "nationality", "surnames", "given names", "birth date", "expiry date",
        "document number check digit", "birth date check digit", "expiry date check digit",
        "optional data check digit", "composite check digit", "sex"};
    return field >= 0 && field < QUORVIN_MRZ_FIELD_COUNT ? names[field] : "";
}

const char* QUORVIN_CDECL QuorvinMrzWarningName(int warning) {
    return warning == QUORVIN_MRZ_NUMBER_CHECKED_WITH_FILLER
               ? "document number check digit over the number and its filler (Belgian card series)"
               : "";
}

typedef struct Writer {
    char* text;
    int size;
    int length;
} Writer;

static void Put(Writer* writer, const char* text) {
    while (*text && writer->length + 1 < writer->size) writer->text[writer->length++] = *text++;
    if (writer->size > 0) writer->text[writer->length] = 0;
}

static void PutCharacter(Writer* writer, char c) {
    char text[2];
    text[0] = c;
    text[1] = 0;
    Put(writer, text);
}

static void PutNumber(Writer* writer, int number) {
    char digits[12];
    int at = 11;
    digits[at] = 0;
    do {
        digits[--at] = (char)('0' + number % 10);
        number /= 10;
    } while (number > 0 && at > 0);
    Put(writer, digits + at);
}

static void DescribeLength(Writer* writer, const QuorvinMrzResult* result) {
    int line = result->ProblemLine, length = result->LineLength[line - 1];
    Put(writer, "line ");
    PutNumber(writer, line);
    Put(writer, " has ");
    PutNumber(writer, length);
    Put(writer, length >= MAX_LINE ? " characters or more" : " characters");
    if (result->LineCount == 3)
        Put(writer, ", not 30");
    else if (line == 2)
        Put(writer, result->LineLength[0] == 36 ? ", not 36" : ", not 44");
    else
        Put(writer, ", not 36 or 44");
}

static void DescribeUnreadable(Writer* writer, const QuorvinMrzResult* result) {
    Put(writer, "unreadable: ");
    if (result->Problem == QUORVIN_MRZ_LINE_COUNT) {
        Put(writer, "1 line, not 2 or 3");
    } else if (result->Problem == QUORVIN_MRZ_LINE_LENGTH) {
        DescribeLength(writer, result);
    } else {
        Put(writer, "line ");
        PutNumber(writer, result->ProblemLine);
        Put(writer, ", column ");
        PutNumber(writer, result->ProblemColumn);
        Put(writer, " is not 0-9, A-Z or <");
    }
}

static const char* WantedFor(const QuorvinMrzSlip* slip) {
    switch (ProblemOf(slip->Field, slip->Found)) {
    case QUORVIN_MRZ_LETTER_EXPECTED: return " where a letter must be";
    case QUORVIN_MRZ_SEX_EXPECTED: return " where F, M, X or < must be";
    default: return " where a digit must be";
    }
}

/* "surnames, line 1, column 12: 0 where a letter must be (O?)" */
static void DescribeSlip(Writer* writer, const QuorvinMrzSlip* slip) {
    Put(writer, QuorvinMrzFieldName(slip->Field));
    Put(writer, ", line ");
    PutNumber(writer, (unsigned char)slip->Line);
    Put(writer, ", column ");
    PutNumber(writer, (unsigned char)slip->Column);
    Put(writer, ": ");
    PutCharacter(writer, slip->Found);
    Put(writer, WantedFor(slip));
    if (!slip->Likely) return;
    Put(writer, " (");
    PutCharacter(writer, slip->Likely);
    Put(writer, "?)");
}

/* Slips, then "; " and the failing checks and dates. */
static void DescribeInvalid(Writer* writer, const QuorvinMrzResult* result) {
    const char* separator = "invalid: ";
    int kept = result->SlipCount < QUORVIN_MRZ_MAX_SLIPS ? result->SlipCount : QUORVIN_MRZ_MAX_SLIPS;
    int slip, check;
    for (slip = 0; slip < kept; ++slip) {
        Put(writer, separator);
        DescribeSlip(writer, &result->Slips[slip]);
        separator = "; ";
    }
    if (result->SlipCount > kept) {
        Put(writer, separator);
        PutNumber(writer, result->SlipCount - kept);
        Put(writer, " more of the wrong class");
    }
    for (check = 0; check < QUORVIN_MRZ_CHECK_COUNT; ++check) {
        if (result->Checks[check].Status != QUORVIN_MRZ_FAILS) continue;
        Put(writer, separator);
        Put(writer, QuorvinMrzCheckName(check));
        separator = ", ";
    }
    if (!result->Fields.Birth.Month) {
        Put(writer, separator);
        Put(writer, "birth date is no date");
        separator = ", ";
    }
    if (HasExpiry(result->Format) && !result->Fields.Expiry.Month) {
        Put(writer, separator);
        Put(writer, "expiry date is no date");
    }
}

static void DescribeWarning(Writer* writer, const QuorvinMrzResult* result) {
    if (result->Warning == QUORVIN_MRZ_NO_WARNING) return;
    Put(writer, "; warning: ");
    Put(writer, QuorvinMrzWarningName(result->Warning));
}

/* "other format: CH-DL (Swiss driving licence), not checked" */
static void DescribeOtherFormat(Writer* writer, const QuorvinMrzResult* result) {
    Put(writer, "other format: ");
    Put(writer, QuorvinMrzFormatName(result->Format));
    Put(writer, result->Format == QUORVIN_MRZ_CH_DL ? " (Swiss driving licence)"
                                                    : " (EU driving licence)");
    Put(writer, ", not checked");
}

int QUORVIN_CDECL QuorvinMrzDescribe(const QuorvinMrzResult* result, char* text, int size) {
    Writer writer;
    if (!text || size <= 0) return 0;
    writer.text = text;
    writer.size = size;
    writer.length = 0;
    text[0] = 0;
    if (!result) {
        Put(&writer, "no result");
        return writer.length;
    }
    switch (result->Verdict) {
    case QUORVIN_MRZ_VALID:
        Put(&writer, "valid");
        DescribeWarning(&writer, result);
        break;
    case QUORVIN_MRZ_INVALID:
        DescribeInvalid(&writer, result);
        DescribeWarning(&writer, result);
        break;
    case QUORVIN_MRZ_UNREADABLE: DescribeUnreadable(&writer, result); break;
    case QUORVIN_MRZ_ABSENT: Put(&writer, "absent"); break;
    case QUORVIN_MRZ_OTHER_FORMAT: DescribeOtherFormat(&writer, result); break;
    default: Put(&writer, "not checked: the date given is no date"); break;
    }
    return writer.length;
}
