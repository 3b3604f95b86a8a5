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

/* Copies count characters without the trailing fillers; with
 * blanksForFillers, each filler left becomes a blank. */
static void CopyField(char* target, int size, const char* source, int count, int blanksForFillers) {
    int i;
    while (count > 0 && source[count - 1] == '<') --count;
    if (count > size - 1) count = size - 1;
    for (i = 0; i < count; ++i)
        target[i] = blanksForFillers && source[i] == '<' ? ' ' : source[i];
    target[count] = 0;
}

static void SetCheck(QuorvinMrzResult* result, int check, int line, int column, char expected) {
    QuorvinMrzCheckDigit* digit = &result->Checks[check];
    digit->Found = result->Lines[line - 1][column - 1];
    digit->Expected = expected;
    digit->Line = (char)line;
    digit->Column = (char)column;
    digit->Status = digit->Found == expected ? QUORVIN_MRZ_HOLDS : QUORVIN_MRZ_FAILS;
}

/* The 9-character number at start with its check digit after it. With
 * longAllowed (TD1, TD2), a filler as that check digit says that the
 * number goes on at more, up to the filler after its own check digit,
 * within end. Returns where the optional data begins after it. */
static int ReadDocumentNumber(QuorvinMrzResult* result, int line, int start, int more, int end,
                              int longAllowed) {
    const char* text = result->Lines[line - 1];
    char number[sizeof result->Fields.DocumentNumber];
    int length = 9, checkAt = start + 9, optionalFrom = more, i;
    for (i = 0; i < 9; ++i) number[i] = text[start + i];
    if (longAllowed && text[checkAt] == '<' && text[start + 8] != '<' && text[more] != '<') {
        int stop = more;
        while (stop < end && text[stop] != '<') ++stop;
        for (i = more; i < stop - 1; ++i) number[length++] = text[i];
        checkAt = stop - 1;
        optionalFrom = stop < end ? stop + 1 : end;
    }
    SetCheck(result, QUORVIN_MRZ_DOCUMENT_NUMBER, line, checkAt + 1,
             CheckDigitOfText(number, length));
    CopyField(result->Fields.DocumentNumber, sizeof result->Fields.DocumentNumber, number, length, 0);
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

/* The name field of the zone's format. */
static const char* NameField(const QuorvinMrzResult* result, int* count) {
    if (result->Format == QUORVIN_MRZ_TD1) return *count = 30, result->Lines[2];
    return *count = result->LineLength[0] - 5, result->Lines[0] + 5;
}

/* Where the primary identifier ends: at the first "<<", or the field's end. */
static int NameSplit(const char* names, int count) {
    int split = 0;
    while (split + 1 < count && !(names[split] == '<' && names[split + 1] == '<')) ++split;
    return split + 1 < count ? split : count;
}

/* Document code, issuing state and the names. */
static void ReadHeader(QuorvinMrzResult* result) {
    QuorvinMrzFields* fields = &result->Fields;
    int count, split;
    const char* names = NameField(result, &count);
    split = NameSplit(names, count);
    CopyField(fields->DocumentCode, sizeof fields->DocumentCode, result->Lines[0], 2, 0);
    CopyField(fields->IssuingState, sizeof fields->IssuingState, result->Lines[0] + 2, 3, 0);
    CopyField(fields->Surnames, sizeof fields->Surnames, names, split, 1);
    if (split + 2 < count)
        CopyField(fields->GivenNames, sizeof fields->GivenNames, names + split + 2,
                  count - split - 2, 1);
}

/* Birth date, sex and expiry date with their check digits, from `at`. */
static void ReadDates(QuorvinMrzResult* result, int line, int at, long today) {
    const char* text = result->Lines[line - 1];
    QuorvinMrzFields* fields = &result->Fields;
    CopyField(fields->BirthDate, sizeof fields->BirthDate, text + at, 6, 0);
    SetCheck(result, QUORVIN_MRZ_BIRTH_DATE, line, at + 7, CheckDigitOfText(text + at, 6));
    fields->Sex[0] = text[at + 7];
    CopyField(fields->ExpiryDate, sizeof fields->ExpiryDate, text + at + 8, 6, 0);
    SetCheck(result, QUORVIN_MRZ_EXPIRY_DATE, line, at + 15, CheckDigitOfText(text + at + 8, 6));
    ReadDate(text + at, 1, today, &fields->Birth);
    ReadDate(text + at + 8, 0, today, &fields->Expiry);
}

static void ReadTd1(QuorvinMrzResult* result, long today) {
    const char* line1 = result->Lines[0];
    const char* line2 = result->Lines[1];
    Span composite[4];
    int optional = ReadDocumentNumber(result, 1, 5, 15, 30, 1);
    CopyField(result->Fields.OptionalData1, sizeof result->Fields.OptionalData1, line1 + optional,
              30 - optional, 0);
    ReadDates(result, 2, 0, today);
    CopyField(result->Fields.Nationality, sizeof result->Fields.Nationality, line2 + 15, 3, 0);
    CopyField(result->Fields.OptionalData2, sizeof result->Fields.OptionalData2, line2 + 18, 11, 0);
    composite[0].text = line1 + 5, composite[0].count = 25;
    composite[1].text = line2, composite[1].count = 7;
    composite[2].text = line2 + 8, composite[2].count = 7;
    composite[3].text = line2 + 18, composite[3].count = 11;
    SetCheck(result, QUORVIN_MRZ_COMPOSITE, 2, 30, CheckDigitOf(composite, 4));
    ReadHeader(result);
}

/* TD2 and TD3: the second line of `width` characters. */
static void ReadTd2OrTd3(QuorvinMrzResult* result, int width, long today) {
    const char* line2 = result->Lines[1];
    QuorvinMrzFields* fields = &result->Fields;
    int optionalEnd = width - 1, optional;
    Span composite[3];
    optional = ReadDocumentNumber(result, 2, 0, 28, optionalEnd, width == 36);
    CopyField(fields->Nationality, sizeof fields->Nationality, line2 + 10, 3, 0);
    ReadDates(result, 2, 13, today);
    if (width == 44) {
        int i, blank = 1;
        optionalEnd = 42;
        for (i = 28; i < 42; ++i) blank &= line2[i] == '<';
        SetCheck(result, QUORVIN_MRZ_OPTIONAL_DATA, 2, 43, CheckDigitOfText(line2 + 28, 14));
        /* An unused personal number may have a filler as its check digit. */
        if (blank && line2[42] == '<') result->Checks[QUORVIN_MRZ_OPTIONAL_DATA].Status = QUORVIN_MRZ_HOLDS;
    }
    CopyField(fields->OptionalData1, sizeof fields->OptionalData1, line2 + optional,
              optionalEnd - optional, 0);
    composite[0].text = line2, composite[0].count = 10;
    composite[1].text = line2 + 13, composite[1].count = 7;
    composite[2].text = line2 + 21, composite[2].count = width - 22;
    SetCheck(result, QUORVIN_MRZ_COMPOSITE, 2, width, CheckDigitOf(composite, 3));
    ReadHeader(result);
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

/* The format the line lengths make, or unreadable. */
static int FindFormat(QuorvinMrzResult* result) {
    const int* length = result->LineLength;
    int i;
    if (result->LineCount == 3) {
        for (i = 0; i < 3; ++i)
            if (length[i] != 30) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, i + 1, 0), 0;
        return QUORVIN_MRZ_TD1;
    }
    if (result->LineCount != 2) return Unreadable(result, QUORVIN_MRZ_LINE_COUNT, 0, 0), 0;
    if (length[0] != 36 && length[0] != 44) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, 1, 0), 0;
    if (length[1] != length[0]) return Unreadable(result, QUORVIN_MRZ_LINE_LENGTH, 2, 0), 0;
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

static void Judge(QuorvinMrzResult* result, long today) {
    const QuorvinMrzFields* fields = &result->Fields;
    int check;
    result->Verdict = QUORVIN_MRZ_VALID;
    for (check = 0; check < QUORVIN_MRZ_CHECK_COUNT; ++check)
        if (result->Checks[check].Status == QUORVIN_MRZ_FAILS) result->Verdict = QUORVIN_MRZ_INVALID;
    if (!fields->Birth.Month || !fields->Expiry.Month) result->Verdict = QUORVIN_MRZ_INVALID;
    if (fields->Expiry.Month)
        result->Expired = today > DateNumber(fields->Expiry.Year, fields->Expiry.Month,
                                             fields->Expiry.Day)
                              ? QUORVIN_MRZ_EXPIRED
                              : QUORVIN_MRZ_NOT_EXPIRED;
}

int QUORVIN_CDECL QuorvinMrzCheckLines(const char* line1, const char* line2, const char* line3,
                                       long today, QuorvinMrzResult* result) {
    const char* lines[QUORVIN_MRZ_MAX_LINES];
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
    if (result->Format == QUORVIN_MRZ_TD1)
        ReadTd1(result, today);
    else
        ReadTd2OrTd3(result, result->Format == QUORVIN_MRZ_TD2 ? 36 : 44, today);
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

static int TextsEqual(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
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

static int SexAgreement(const char* slot, char zoneSex) {
    int length = BoundedLength(slot, MAX_SLOT), start = 0;
    char sex;
    while (length > 0 && slot[length - 1] == ' ') --length;
    while (start < length && slot[start] == ' ') ++start;
    if (start == length) return QUORVIN_MRZ_NOT_COMPARED;
    sex = Upper(slot[start]);
    if (sex == 'X') sex = '<';
    return length - start == 1 && sex == zoneSex ? QUORVIN_MRZ_AGREES : QUORVIN_MRZ_DIFFERS;
}

/* The zone's names as written, and which of the two ends at the field's
 * end, and so may have been cut there. */
static void ZoneNames(const QuorvinMrzResult* result, char* surnames, char* givenNames,
                      int* surnamesCut, int* givenNamesCut) {
    int count, split;
    const char* names = NameField(result, &count);
    split = NameSplit(names, count);
    CopyField(surnames, QUORVIN_MRZ_LINE_SIZE, names, split, 0);
    givenNames[0] = 0;
    if (split + 2 < count)
        CopyField(givenNames, QUORVIN_MRZ_LINE_SIZE, names + split + 2, count - split - 2, 0);
    *surnamesCut = split == count && names[count - 1] != '<';
    *givenNamesCut = split < count && names[count - 1] != '<';
}

static void CompareWithRecord(QuorvinMrzResult* result, const TIdData* record) {
    const QuorvinMrzFields* fields = &result->Fields;
    int* agreement = result->Agreement;
    char surnames[QUORVIN_MRZ_LINE_SIZE], givenNames[QUORVIN_MRZ_LINE_SIZE];
    int surnamesCut, givenNamesCut;
    int firstNameGiven = BoundedLength(record->FirstName, 1);
    agreement[QUORVIN_MRZ_SLOT_DOCUMENT_NUMBER] =
        DocumentNumberAgreement(record->DocNumber, fields->DocumentNumber);
    agreement[QUORVIN_MRZ_SLOT_BIRTH_DATE] = DateAgreement(record->DOB, fields->BirthDate);
    agreement[QUORVIN_MRZ_SLOT_EXPIRY_DATE] = DateAgreement(record->Expires, fields->ExpiryDate);
    agreement[QUORVIN_MRZ_SLOT_SEX] = SexAgreement(record->Sexo, fields->Sex[0]);
    ZoneNames(result, surnames, givenNames, &surnamesCut, &givenNamesCut);
    agreement[QUORVIN_MRZ_SLOT_SURNAMES] =
        NameAgreement(record->Apellido1, record->Apellido2, surnames, surnamesCut);
    agreement[QUORVIN_MRZ_SLOT_GIVEN_NAMES] =
        firstNameGiven ? NameAgreement(record->FirstName, record->MiddleName, givenNames, givenNamesCut)
                       : NameAgreement(record->GivenNames, 0, givenNames, givenNamesCut);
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

const char* QUORVIN_CDECL QuorvinMrzFormatName(int format) {
    static const char* const names[4] = {"", "TD1", "TD2", "TD3"};
    return format >= 0 && format < 4 ? names[format] : "";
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

static void DescribeInvalid(Writer* writer, const QuorvinMrzResult* result) {
    const char* separator = "invalid: ";
    int check;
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
    if (!result->Fields.Expiry.Month) {
        Put(writer, separator);
        Put(writer, "expiry date is no date");
    }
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
    case QUORVIN_MRZ_VALID: Put(&writer, "valid"); break;
    case QUORVIN_MRZ_INVALID: DescribeInvalid(&writer, result); break;
    case QUORVIN_MRZ_UNREADABLE: DescribeUnreadable(&writer, result); break;
    case QUORVIN_MRZ_ABSENT: Put(&writer, "absent"); break;
    default: Put(&writer, "not checked: the date given is no date"); break;
    }
    return writer.length;
}
