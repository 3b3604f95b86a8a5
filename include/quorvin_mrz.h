/*
 * quorvin_mrz.h - checks of a machine-readable zone (ICAO Doc 9303) for
 * host programs: can the record's zone be trusted?
 *
 * From the zone's lines, or from a record of IDGetData, tells the zone's
 * format, whether each check digit holds, the fields it carries, whether
 * they agree with what the library read from the visual zone, and whether
 * the document has expired on a date the host gives.
 *
 * Plain C (C89 and later) and C++, cdecl, no heap, no C runtime: the code
 * (src/quorvin_mrz.c) compiles into one object with no undefined
 * symbols. MinGW hosts link lib/libquorvin_mrz.a; Free Pascal links
 * pascal/quorvin_mrz.o with {$L}; other C and C++ hosts may compile the
 * source in. It does not need QuorvinDLL.dll.
 *
 * Formats checked: TD1 (3 lines of 30: identity cards), TD2 (2 of 36),
 * TD3 (2 of 44: passports), the visas MRV-A (2 of 44) and MRV-B (2 of 36),
 * whose first line begins with V, and the French identity card issued until
 * 2021, FRA-ID (2 of 36, the first beginning IDFRA). Shapes of real
 * documents that are not checked (a Swiss driving licence, a European
 * driving licence's single line) are another format; anything else is
 * unreadable.
 *
 * Nothing is repaired: the result keeps the raw lines and says what is
 * wrong. A zone with a wrong number of lines, a wrong length or a character
 * outside 0-9, A-Z and "<" is unreadable. A digit in a name, the issuing
 * state or the nationality, a letter in a date or a check digit, or a sex
 * other than F, M, X and "<" (no check digit covers it), makes a readable
 * zone invalid, with the field and the column (Slips). Any
 * input is safe: lines are read up to their terminator or 47 characters,
 * whichever comes first.
 *
 * Dates: the zone writes YYMMDD. The birth date is taken in the century
 * that does not put it after the date given; the expiry date in the one
 * that puts its year within 50 years before or after the given date's
 * year (given 2026-12-24: 00-76 are 2000-2076, 77-99 are 1977-1999). A
 * person over 100 thus reads as a child: the zone cannot tell. FRA-ID has
 * no expiry date: none is reported, and Expired stays unknown.
 *
 * Every struct below holds only 32-bit ints and char arrays, in the order
 * written, with the offsets given; no padding is added by any compiler.
 */
#ifndef QUORVIN_MRZ_H
#define QUORVIN_MRZ_H

#include "quorvin.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Verdicts, returned and kept in QuorvinMrzResult.Verdict. */
#define QUORVIN_MRZ_VALID 0        /* readable; every check digit holds; dates are dates */
#define QUORVIN_MRZ_INVALID 1      /* readable, but a check digit fails, a date is no date,
                                      a character is of the wrong class or the sex is
                                      no sex (Slips) */
#define QUORVIN_MRZ_UNREADABLE 2   /* see Problem */
#define QUORVIN_MRZ_ABSENT 3       /* no line given */
#define QUORVIN_MRZ_BAD_ARGUMENT 4 /* no result, or a date given that is no date */
#define QUORVIN_MRZ_OTHER_FORMAT 5 /* the shape of a real document not checked: Format says
                                      which; nothing else is filled */

/* Formats; QuorvinMrzFormatName gives the names in brackets. */
#define QUORVIN_MRZ_UNKNOWN 0
#define QUORVIN_MRZ_TD1 1    /* "TD1": 3 lines of 30: identity cards */
#define QUORVIN_MRZ_TD2 2    /* "TD2": 2 lines of 36 */
#define QUORVIN_MRZ_TD3 3    /* "TD3": 2 lines of 44: passports */
#define QUORVIN_MRZ_FRA_ID 4 /* "FRA-ID": the French identity card, 2 lines of 36, no expiry */
#define QUORVIN_MRZ_MRV_A 5  /* "MRV-A": a visa, 2 lines of 44 */
#define QUORVIN_MRZ_MRV_B 6  /* "MRV-B": a visa, 2 lines of 36 */
/* Other formats, not checked (QUORVIN_MRZ_OTHER_FORMAT): */
#define QUORVIN_MRZ_CH_DL 7  /* "CH-DL": a Swiss driving licence, lines of 9, 30 and 30 */
#define QUORVIN_MRZ_EU_DL 8  /* "EU-DL": a European driving licence's single line of 30,
                                from D and a digit */

/* Why a zone is unreadable, or what is wrong at Slips[0] of an invalid one. */
#define QUORVIN_MRZ_NO_PROBLEM 0
#define QUORVIN_MRZ_LINE_COUNT 1      /* 1 line: ProblemLine 0 */
#define QUORVIN_MRZ_LINE_LENGTH 2     /* ProblemLine has LineLength[ProblemLine - 1] characters */
#define QUORVIN_MRZ_CHARACTER 3       /* at ProblemLine, ProblemColumn */
#define QUORVIN_MRZ_LETTER_EXPECTED 4 /* invalid: a digit where only letters and "<" stand */
#define QUORVIN_MRZ_DIGIT_EXPECTED 5  /* invalid: a letter in a date or a check digit */
#define QUORVIN_MRZ_SEX_EXPECTED 6    /* invalid: a sex other than F, M, X and "<" */

/* The fields whose characters have a class, for QuorvinMrzSlip.Field; their
 * names from QuorvinMrzFieldName in brackets. Letters and "<" only: */
#define QUORVIN_MRZ_FIELD_ISSUING_STATE 0 /* "issuing state" */
#define QUORVIN_MRZ_FIELD_NATIONALITY 1   /* "nationality" */
#define QUORVIN_MRZ_FIELD_SURNAMES 2      /* "surnames" */
#define QUORVIN_MRZ_FIELD_GIVEN_NAMES 3   /* "given names" */
/* Digits and "<" only: */
#define QUORVIN_MRZ_FIELD_BIRTH_DATE 4    /* "birth date" */
#define QUORVIN_MRZ_FIELD_EXPIRY_DATE 5   /* "expiry date" */
/* A check digit: this plus the check's index ("document number check
 * digit", ..., "composite check digit"). */
#define QUORVIN_MRZ_FIELD_CHECK_DIGIT 6
/* After the check digits' (6 to 10), the sex: F, M, X (unspecified) and "<"
 * (unspecified) only. */
#define QUORVIN_MRZ_FIELD_SEX 11          /* "sex" */
#define QUORVIN_MRZ_FIELD_COUNT 12

/* Issuer variants the checker knows, QuorvinMrzResult.Warning; their names
 * from QuorvinMrzWarningName in brackets. */
#define QUORVIN_MRZ_NO_WARNING 0
/* "document number check digit over the number and its filler (Belgian
 * card series)": a BEL long number whose check digit counts the filler
 * after its first 9 characters; strict Doc 9303 leaves it out. The check
 * holds, with this warning. */
#define QUORVIN_MRZ_NUMBER_CHECKED_WITH_FILLER 1

/* The check digits, indexes of QuorvinMrzResult.Checks. Their stable short
 * names, from QuorvinMrzCheckName, in brackets. */
#define QUORVIN_MRZ_DOCUMENT_NUMBER 0 /* "document number" */
#define QUORVIN_MRZ_BIRTH_DATE 1      /* "birth date" */
#define QUORVIN_MRZ_EXPIRY_DATE 2     /* "expiry date": not on FRA-ID */
#define QUORVIN_MRZ_OPTIONAL_DATA 3   /* "optional data": TD3 only */
#define QUORVIN_MRZ_COMPOSITE 4       /* "composite": not on visas; FRA-ID's over all of
                                         line 1 and line 2 up to it */
#define QUORVIN_MRZ_CHECK_COUNT 5

/* QuorvinMrzCheckDigit.Status */
#define QUORVIN_MRZ_NOT_CHECKED 0 /* the format has none, or the zone is unreadable */
#define QUORVIN_MRZ_HOLDS 1
#define QUORVIN_MRZ_FAILS 2

/* The record's slots compared with the zone, indexes of
 * QuorvinMrzResult.Agreement, with their names from QuorvinMrzSlotName:
 *   document number  DocNumber, without blanks and hyphens
 *   birth date       DOB: DD/MM/YYYY, DD.MM.YYYY, DD-MM-YYYY, DD/MM/YY or
 *   expiry date      Expires: YYYY-MM-DD; day, month and the year's last
 *                    two digits compared; not compared for FRA-ID
 *   sex              Sexo: one letter; X and "<" alike (unspecified)
 *   surnames         Apellido1 and Apellido2
 *   given names      FirstName and MiddleName; GivenNames when FirstName
 *                    is empty
 * Names are compared as the zone writes them: upper case, blanks and
 * hyphens as "<", apostrophes and dots left out, letters without their
 * accents (Windows-1252; Ä, Ö, Ü and Å also as AE, OE, UE and AA, Æ as AE,
 * Ø as OE, ß as SS, Þ as TH). A name that fills the zone's name field up
 * to its last character may be cut short there, so the zone need only
 * begin the record's name. */
#define QUORVIN_MRZ_SLOT_DOCUMENT_NUMBER 0
#define QUORVIN_MRZ_SLOT_BIRTH_DATE 1
#define QUORVIN_MRZ_SLOT_EXPIRY_DATE 2
#define QUORVIN_MRZ_SLOT_SEX 3
#define QUORVIN_MRZ_SLOT_SURNAMES 4
#define QUORVIN_MRZ_SLOT_GIVEN_NAMES 5
#define QUORVIN_MRZ_SLOT_COUNT 6

/* QuorvinMrzResult.Agreement[] */
#define QUORVIN_MRZ_NOT_COMPARED 0 /* no record, an empty slot, or an unreadable zone */
#define QUORVIN_MRZ_AGREES 1
#define QUORVIN_MRZ_DIFFERS 2

/* QuorvinMrzResult.Expired */
#define QUORVIN_MRZ_EXPIRY_UNKNOWN (-1) /* unreadable zone, its expiry is no date, or none (FRA-ID) */
#define QUORVIN_MRZ_NOT_EXPIRED 0       /* valid up to and including its expiry date */
#define QUORVIN_MRZ_EXPIRED 1

#define QUORVIN_MRZ_MAX_LINES 3
#define QUORVIN_MRZ_LINE_SIZE 48 /* up to 47 characters and the terminator */
#define QUORVIN_MRZ_MAX_SLIPS 5  /* characters of the wrong class kept in Slips */
#define QUORVIN_MRZ_TEXT_SIZE 768 /* holds any text of QuorvinMrzDescribe */

/* One check digit, 8 bytes. */
typedef struct QuorvinMrzCheckDigit {
    int Status;    /*  0: QUORVIN_MRZ_NOT_CHECKED, _HOLDS, _FAILS */
    char Found;    /*  4: the character in the zone */
    char Expected; /*  5: '0' to '9', computed from the zone */
    char Line;     /*  6: where it is, from 1; 0 when not checked */
    char Column;   /*  7 */
} QuorvinMrzCheckDigit;

/* A date of the zone, 12 bytes; Month 0 when the field is no date. */
typedef struct QuorvinMrzDate {
    int Year;  /* 0: with the century chosen as said above */
    int Month; /* 4: 1 to 12 */
    int Day;   /* 8 */
} QuorvinMrzDate;

/* The fields read from the zone, 200 bytes, each zero-terminated. Trailing
 * fillers are left out; names have a blank for each filler between
 * words (FRA-ID's given names, which "<<" separates, one blank). */
typedef struct QuorvinMrzFields {
    char DocumentCode[4];    /*   0: "P", "ID", "I", "V", ... */
    char IssuingState[4];    /*   4: "ESP", "UTO", ... */
    char DocumentNumber[24]; /*   8: with the rest of a long number (TD1, TD2); FRA-ID's 12 */
    char Nationality[4];     /*  32: FRA-ID: "FRA", the card being for French nationals */
    char BirthDate[8];       /*  36: YYMMDD as written */
    char Sex[4];             /*  44: "M", "F", "X" or "<"; as written when it is none */
    char ExpiryDate[8];      /*  48: YYMMDD as written; "" for FRA-ID */
    char OptionalData1[16];  /*  56: TD1 line 1 after the number; TD2, MRV-B; TD3 personal
                                    number; MRV-A's first 15; FRA-ID line 1, 31-36 (issuing
                                    department and office) */
    char OptionalData2[12];  /*  72: TD1 line 2 (19-29); MRV-A's 16th character */
    char Surnames[40];       /*  84: the primary identifier */
    char GivenNames[40];     /* 124: the secondary identifier */
    char Nif[10];            /* 164: a Spanish identity card's NIF (OptionalData1's first 9
                                    characters) when its control letter holds, else "" */
    char Reserved[2];        /* 174: zero */
    QuorvinMrzDate Birth;    /* 176 */
    QuorvinMrzDate Expiry;   /* 188: Month 0 for FRA-ID */
} QuorvinMrzFields;

/* A character of the wrong class, 8 bytes: a digit in a field of letters,
 * a letter in one of digits, a letter other than F, M and X as the sex.
 * Nothing is repaired. */
typedef struct QuorvinMrzSlip {
    int Field;   /* 0: QUORVIN_MRZ_FIELD_... */
    char Line;   /* 4: of the zone, from 1 */
    char Column; /* 5: from 1 */
    char Found;  /* 6: the character in the zone */
    char Likely; /* 7: what it would be in the usual confusions of character recognition
                       (0/O, 1/I, 5/S, 8/B, 2/Z): 'O' for a 0 in a name or the sex,
                       '0' for an O in a date; 0 for none and for a letter as the sex */
} QuorvinMrzSlip;

/* What a check found, 512 bytes. */
typedef struct QuorvinMrzResult {
    int Verdict;                  /*   0: QUORVIN_MRZ_VALID, ... */
    int Format;                   /*   4: QUORVIN_MRZ_TD1, ..., or QUORVIN_MRZ_UNKNOWN */
    int Problem;                  /*   8: why unreadable, or Slips[0]'s class; else
                                             QUORVIN_MRZ_NO_PROBLEM */
    int ProblemLine;              /*  12: line of the zone from 1, 0 for none */
    int ProblemColumn;            /*  16: column from 1, 0 for none */
    int LineCount;                /*  20: lines of the zone: null and empty lines skipped */
    int LineLength[3];            /*  24: characters, counted up to 47 */
    char Lines[3][48];            /*  36: the zone's lines as given, up to 47 characters */
    QuorvinMrzCheckDigit Checks[5]; /* 180: by QUORVIN_MRZ_DOCUMENT_NUMBER, ... */
    QuorvinMrzFields Fields;      /* 220: all empty unless readable */
    int Expired;                  /* 420: QUORVIN_MRZ_EXPIRED, _NOT_EXPIRED, _EXPIRY_UNKNOWN */
    int Agreement[6];             /* 424: by QUORVIN_MRZ_SLOT_..., QUORVIN_MRZ_AGREES, ... */
    int SlipCount;                /* 448: characters of the wrong class found */
    QuorvinMrzSlip Slips[5];      /* 452: the first QUORVIN_MRZ_MAX_SLIPS, by line and column */
    int Warning;                  /* 492: QUORVIN_MRZ_NO_WARNING or the issuer variant seen */
    char Reserved[16];            /* 496: zero */
} QuorvinMrzResult;

QUORVIN_STATIC_ASSERT(sizeof(QuorvinMrzCheckDigit) == 8, mrz_check_digit_is_8_bytes);
QUORVIN_STATIC_ASSERT(sizeof(QuorvinMrzDate) == 12, mrz_date_is_12_bytes);
QUORVIN_STATIC_ASSERT(sizeof(QuorvinMrzSlip) == 8, mrz_slip_is_8_bytes);
QUORVIN_STATIC_ASSERT(sizeof(QuorvinMrzFields) == 200, mrz_fields_are_200_bytes);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzFields, Nif) == 164, mrz_nif_at_164);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzFields, Birth) == 176, mrz_birth_at_176);
QUORVIN_STATIC_ASSERT(sizeof(QuorvinMrzResult) == 512, mrz_result_is_512_bytes);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Checks) == 180, mrz_checks_at_180);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Fields) == 220, mrz_fields_at_220);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Expired) == 420, mrz_expired_at_420);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Agreement) == 424, mrz_agreement_at_424);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Slips) == 452, mrz_slips_at_452);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinMrzResult, Warning) == 492, mrz_warning_at_492);

/* Checks the zone made of line1 to line3 (null or empty ones are skipped,
 * so a passport's two lines may come in line2 and line3, as the record
 * holds them). today is the date to judge expiry and the centuries by,
 * as the number YYYYMMDD (20261224). Fills *result and returns its
 * Verdict; Agreement stays QUORVIN_MRZ_NOT_COMPARED. */
int QUORVIN_CDECL QuorvinMrzCheckLines(const char* line1, const char* line2, const char* line3,
                                       long today, QuorvinMrzResult* result);

/* The same for the zone of a record (MrzLine1 to MrzLine3), and compares
 * the fields with the record's slots. A null record is an absent zone. */
int QUORVIN_CDECL QuorvinMrzCheckRecord(const TIdData* record, long today,
                                        QuorvinMrzResult* result);

/* The verdict in words, as the demo prints it after "MRZ: ": "valid",
 * "invalid: document number, composite", "invalid: birth date is no date",
 * "invalid: surnames, line 1, column 12: 0 where a letter must be (O?)",
 * "invalid: sex, line 2, column 21: N where F, M, X or < must be",
 * "unreadable: line 2 has 43 characters, not 44", "other format: CH-DL
 * (Swiss driving licence), not checked", ... Slips come first, then the
 * failing checks and dates, then "warning: " and the warning's name, each
 * group after "; ". Writes at most size bytes with the terminator, and
 * returns the length written. */
int QUORVIN_CDECL QuorvinMrzDescribe(const QuorvinMrzResult* result, char* text, int size);

/* Stable short names, never null: "" for an index out of range. */
const char* QUORVIN_CDECL QuorvinMrzCheckName(int check); /* "document number", ... */
const char* QUORVIN_CDECL QuorvinMrzSlotName(int slot);   /* "document number", ..., "given names" */
const char* QUORVIN_CDECL QuorvinMrzFormatName(int format); /* "TD1", ..., "FRA-ID", ..., "" */
const char* QUORVIN_CDECL QuorvinMrzFieldName(int field);   /* "issuing state", ... */
const char* QUORVIN_CDECL QuorvinMrzWarningName(int warning); /* "" for none */

#ifdef __cplusplus
}
#endif

#endif /* QUORVIN_MRZ_H */
