/*
 * quorvin_traveller.h - the traveller a front desk reports to the traveller
 * register ("parte de viajeros"), read from a record of IDGetData.
 *
 * The record's 49 slots change their meaning with the document: a DNI has
 * its NIF in ID and its support number in DocNumber, a passport its number
 * in both, a DNI's back only in the machine-readable zone. This header reads
 * one normalised traveller from a record and the verdict on its zone:
 * document kind and register type, numbers, names, sex, dates, nationality,
 * adulthood and, for a driving licence, the licence block of a car-rental
 * desk. For each field it tells where it came from, whether the zone and
 * the visual zone disagree and whether the kit changed the value; and it
 * lists the problems a desk must resolve, each with a code and a Spanish
 * text.
 *
 * Plain C (C89 and later) and C++, cdecl, no heap, no C runtime, like
 * quorvin_mrz.h, whose checks it uses: link libquorvin_traveller.a and
 * libquorvin_mrz.a (MinGW), quorvin_traveller.o and quorvin_mrz.o (Free
 * Pascal, {$L}), or compile src/quorvin_traveller.c and
 * src/quorvin_mrz.c into the host. It does not need QuorvinDLL.dll.
 *
 * Texts are Windows-1252 like the record, zero-terminated, trimmed.
 * Nothing is repaired silently: a value cut to its limit, re-cased, stripped
 * of separators or zone fillers, or mapped to another code has Changed[]
 * set, and a cut one is also a problem.
 *
 * Where each field comes from:
 *   numbers     the zone when it is valid, else the visual slots: a DNI or
 *               NIE card has its NIF or NIE in the TD1 zone's optional data
 *               (else ID) and its support number as the zone's document
 *               number (else DocNumber); other documents their number as
 *               the zone's document number (else DocNumber, else ID). Upper
 *               case, without blanks, hyphens, dots and slashes.
 *   names       the visual slots (they keep accents and the zone may cut
 *               names short), else the valid zone: nombre is FirstName and
 *               MiddleName, or GivenNames when FirstName is empty; apellido1
 *               and apellido2 are Apellido1 and Apellido2, zone fillers
 *               between words as blanks.
 *   dates, sex  the zone when it is valid, else DOB, Expires and Sexo
 *               (DD/MM/YYYY, DD.MM.YYYY, DD-MM-YYYY, DD/MM/YY or
 *               YYYY-MM-DD). Two-digit years take the zone's centuries: a
 *               birth date is never after the given date, an expiry lies
 *               within 50 years of it. Sex M is "H", F is "M", X is "O";
 *               "<" or none leaves it empty (it is optional).
 *   nationality the valid zone's nationality, else CountryCode2 (cards; the
 *               text after "-" of CardField19) or CountryCode (passports);
 *               never for a driving licence, whose CardField19 is its
 *               class. ICAO's D is DEU and GBD, GBN, GBO, GBS, GBP are GBR
 *               (Changed set); codes without a country (UNO, UNA, UNK, XXA,
 *               XXB, XXC, XXX, XOM, XPO, XCC, XBC, XIM, XDC, XES, XMP), RKS
 *               (Kosovo) and anything else that is no ISO 3166-1 alpha-3
 *               country are left out, with a problem saying why.
 *   adult       18 or older on the given date: the 18th birthday counts, and
 *               a person born on 29 February comes of age on 1 March of a
 *               year that has no 29 February.
 *
 * Every struct holds only 32-bit ints and char arrays, in the order
 * written, with the offsets given; no padding is added by any compiler.
 */
#ifndef QUORVIN_TRAVELLER_H
#define QUORVIN_TRAVELLER_H

#include "quorvin.h"
#include "quorvin_mrz.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Document kinds, QuorvinTraveller.Kind; names from QuorvinTravellerKindName. */
#define QUORVIN_TRAVELLER_UNKNOWN 0          /* "unknown" */
#define QUORVIN_TRAVELLER_DNI 1              /* "DNI": Spanish national identity card */
#define QUORVIN_TRAVELLER_NIE_CARD 2         /* "NIE card": foreigner's card, TIE */
#define QUORVIN_TRAVELLER_SPANISH_PASSPORT 3 /* "Spanish passport" */
#define QUORVIN_TRAVELLER_FOREIGN_PASSPORT 4 /* "foreign passport" */
#define QUORVIN_TRAVELLER_FOREIGN_ID_CARD 5  /* "foreign identity card" */
#define QUORVIN_TRAVELLER_DRIVING_LICENCE 6  /* "driving licence" */
#define QUORVIN_TRAVELLER_KIND_COUNT 7

/* How a kind is found: TipoDoc "P" (or a TD3 zone whose code begins with
 * P) is a passport, Spanish when the issuing state is ESP; "C" a driving
 * licence; any other card with a record or a zone is an identity card:
 * issued by ESP, a NIE card when its number is a NIE (X, Y or Z, 7 digits,
 * a letter), else a DNI; issued elsewhere, a foreign identity card. Register
 * types: NIF for a DNI and for a Spanish licence numbered by its holder's
 * NIF, NIE for a NIE card, PAS for passports, OTRO for the rest. */

/* Field indexes of Source[], Disagrees[], Changed[] and Problem.Field; their
 * names, the register's element names, from QuorvinTravellerFieldName. */
#define QUORVIN_TRAVELLER_TIPO_DOCUMENTO 0    /* "tipoDocumento" */
#define QUORVIN_TRAVELLER_NUMERO_DOCUMENTO 1  /* "numeroDocumento" */
#define QUORVIN_TRAVELLER_SOPORTE_DOCUMENTO 2 /* "soporteDocumento" */
#define QUORVIN_TRAVELLER_NOMBRE 3            /* "nombre" */
#define QUORVIN_TRAVELLER_APELLIDO1 4         /* "apellido1" */
#define QUORVIN_TRAVELLER_APELLIDO2 5         /* "apellido2" */
#define QUORVIN_TRAVELLER_FECHA_NACIMIENTO 6  /* "fechaNacimiento" */
#define QUORVIN_TRAVELLER_NACIONALIDAD 7      /* "nacionalidad" */
#define QUORVIN_TRAVELLER_SEXO 8              /* "sexo" */
#define QUORVIN_TRAVELLER_FECHA_EXPIRACION 9  /* "fechaExpiracion" */
#define QUORVIN_TRAVELLER_PAIS_EXPEDICION 10  /* "paisExpedicion" */
#define QUORVIN_TRAVELLER_PERMISO_TIPO 11     /* "permisoTipo" */
#define QUORVIN_TRAVELLER_PERMISO_VALIDEZ 12  /* "permisoValidez" */
#define QUORVIN_TRAVELLER_PERMISO_NUMERO 13   /* "permisoNumero" */
#define QUORVIN_TRAVELLER_FIELD_COUNT 14
/* The first nine are the guest's fields of the register, as the demo
 * prints them. */
#define QUORVIN_TRAVELLER_GUEST_FIELD_COUNT 9

/* Source[] */
#define QUORVIN_TRAVELLER_FROM_NONE 0    /* empty */
#define QUORVIN_TRAVELLER_FROM_ZONE 1    /* machine-readable zone */
#define QUORVIN_TRAVELLER_FROM_VISUAL 2  /* the record's visual-zone slots */
#define QUORVIN_TRAVELLER_FROM_DERIVED 3 /* computed (tipoDocumento) */

/* Problem codes, Problem.Code; the Spanish text from QuorvinTravellerProblemText.
 * Field is the field concerned, or -1. */
#define QUORVIN_TRAVELLER_NO_PROBLEM 0
#define QUORVIN_TRAVELLER_NO_RECORD 1               /* no record given */
#define QUORVIN_TRAVELLER_KIND_NOT_KNOWN 2          /* neither record nor zone tells the kind */
#define QUORVIN_TRAVELLER_NIF_LETTER 3              /* the NIF's letter does not match its number */
#define QUORVIN_TRAVELLER_NIF_MALFORMED 4           /* not 8 digits and a letter */
#define QUORVIN_TRAVELLER_NIE_LETTER 5
#define QUORVIN_TRAVELLER_NIE_MALFORMED 6           /* not X, Y or Z, 7 digits and a letter */
#define QUORVIN_TRAVELLER_SUPPORT_MISSING 7         /* NIF or NIE without soporteDocumento */
#define QUORVIN_TRAVELLER_SUPPORT_MALFORMED 8       /* DNI: 3 letters, 6 digits; NIE: E or C, 8 digits */
#define QUORVIN_TRAVELLER_SECOND_SURNAME_MISSING 9  /* apellido2, required with NIF */
#define QUORVIN_TRAVELLER_FIELD_MISSING 10          /* a required field, in Field */
#define QUORVIN_TRAVELLER_FIELD_TOO_LONG 11         /* cut to its limit, in Field */
#define QUORVIN_TRAVELLER_BIRTH_NOT_A_DATE 12
#define QUORVIN_TRAVELLER_BIRTH_IN_FUTURE 13
#define QUORVIN_TRAVELLER_EXPIRY_NOT_A_DATE 14
#define QUORVIN_TRAVELLER_EXPIRED 15                /* expired before the given date */
#define QUORVIN_TRAVELLER_NATIONALITY_NOT_ISO 16    /* no ISO 3166-1 alpha-3 country: left out */
#define QUORVIN_TRAVELLER_NATIONALITY_NO_COUNTRY 17 /* stateless, refugee, organisation: left out */
#define QUORVIN_TRAVELLER_NATIONALITY_KOSOVO 18     /* RKS has no ISO code: left out */
#define QUORVIN_TRAVELLER_ZONE_INVALID 19           /* invalid: QuorvinMrzDescribe says why */
#define QUORVIN_TRAVELLER_ZONE_UNREADABLE 20
#define QUORVIN_TRAVELLER_ZONE_DISAGREES 21         /* zone and visual zone differ, in Field */
#define QUORVIN_TRAVELLER_PROBLEM_CODE_COUNT 22

/* Which fields are required and how long they may be: the register's rules.
 * nombre, apellido1, fechaNacimiento always; tipoDocumento and
 * numeroDocumento for adults (and when the age is unknown); apellido2 with
 * NIF; soporteDocumento with NIF and NIE. */
#define QUORVIN_TRAVELLER_NAME_LIMIT 50
#define QUORVIN_TRAVELLER_NUMBER_LIMIT 15
#define QUORVIN_TRAVELLER_SUPPORT_LIMIT 9
#define QUORVIN_TRAVELLER_PERMIT_TYPE_LIMIT 5
#define QUORVIN_TRAVELLER_PERMIT_NUMBER_LIMIT 25
#define QUORVIN_TRAVELLER_MAX_PROBLEMS 16

/* QuorvinTraveller.Adult */
#define QUORVIN_TRAVELLER_AGE_UNKNOWN (-1)
#define QUORVIN_TRAVELLER_MINOR 0
#define QUORVIN_TRAVELLER_ADULT 1

/* QuorvinTravellerFromRecord's result when it reads nothing. */
#define QUORVIN_TRAVELLER_BAD_ARGUMENT (-1)

/* One problem, 8 bytes. */
typedef struct QuorvinTravellerProblem {
    int Code;  /* 0: QUORVIN_TRAVELLER_NIF_LETTER, ... */
    int Field; /* 4: QUORVIN_TRAVELLER_NUMERO_DOCUMENTO, ..., or -1 */
} QuorvinTravellerProblem;

/* The traveller, 1024 bytes. */
typedef struct QuorvinTraveller {
    int Kind;                  /*    0: QUORVIN_TRAVELLER_DNI, ... */
    int Adult;                 /*    4: QUORVIN_TRAVELLER_ADULT, _MINOR, _AGE_UNKNOWN */
    char TipoDocumento[8];     /*    8: "NIF", "NIE", "PAS", "OTRO", "" */
    char NumeroDocumento[16];  /*   16: upper case, no separators, at most 15 */
    char SoporteDocumento[12]; /*   32: at most 9 */
    char Nombre[52];           /*   44: at most 50 */
    char Apellido1[52];        /*   96 */
    char Apellido2[52];        /*  148 */
    char FechaNacimiento[12];  /*  200: "AAAA-MM-DD" or "" */
    char FechaExpiracion[12];  /*  212 */
    char Nacionalidad[4];      /*  224: ISO 3166-1 alpha-3 or "" */
    char PaisExpedicion[4];    /*  228: ISO 3166-1 alpha-3 or "" */
    char Sexo[4];              /*  232: "H", "M", "O" or "" */
    char PermisoTipo[8];       /*  236: driving licence's class, at most 5 */
    char PermisoValidez[12];   /*  244: its expiry, "AAAA-MM-DD" */
    char PermisoNumero[28];    /*  256: its number, at most 25 */
    int Source[14];            /*  284: by field index, QUORVIN_TRAVELLER_FROM_... */
    int Disagrees[14];         /*  340: 1 when zone and visual zone differ */
    int Changed[14];           /*  396: 1 when the kit cut, re-cased or mapped the value */
    int ProblemCount;          /*  452: up to QUORVIN_TRAVELLER_MAX_PROBLEMS */
    QuorvinTravellerProblem Problems[16]; /* 456: in the order found */
    int ProblemsLeftOut;       /*  584: problems beyond the 16 kept */
    char Reserved[436];        /*  588: zero */
} QuorvinTraveller;

QUORVIN_STATIC_ASSERT(sizeof(QuorvinTravellerProblem) == 8, traveller_problem_is_8_bytes);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinTraveller, FechaNacimiento) == 200, fecha_nacimiento_at_200);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinTraveller, PermisoNumero) == 256, permiso_numero_at_256);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinTraveller, Source) == 284, source_at_284);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinTraveller, ProblemCount) == 452, problem_count_at_452);
QUORVIN_STATIC_ASSERT(offsetof(QuorvinTraveller, ProblemsLeftOut) == 584, problems_left_out_at_584);
QUORVIN_STATIC_ASSERT(sizeof(QuorvinTraveller) == 1024, traveller_is_1024_bytes);

/* Fills *traveller from the record and the verdict on its zone, judged on
 * today (YYYYMMDD, 20261224): the zone from QuorvinMrzCheckRecord on the
 * same record and date, or null to have it checked here. A null record
 * gives an unknown kind and the problem QUORVIN_TRAVELLER_NO_RECORD.
 * Returns ProblemCount, or QUORVIN_TRAVELLER_BAD_ARGUMENT (the traveller
 * cleared) for a null traveller or a today that is no date. */
int QUORVIN_CDECL QuorvinTravellerFromRecord(const TIdData* record, const QuorvinMrzResult* zone,
                                             long today, QuorvinTraveller* traveller);

/* The text of a field by its index, inside *traveller; "" for a null
 * traveller or an index out of range. */
const char* QUORVIN_CDECL QuorvinTravellerValue(const QuorvinTraveller* traveller, int field);

/* Stable names, never null: "" for a value out of range. */
const char* QUORVIN_CDECL QuorvinTravellerFieldName(int field);  /* "tipoDocumento", ... */
const char* QUORVIN_CDECL QuorvinTravellerProblemText(int code); /* Spanish, Windows-1252 */
const char* QUORVIN_CDECL QuorvinTravellerKindName(int kind);    /* "DNI", ..., "unknown" */

/* The country of an ICAO code as ISO 3166-1 alpha-3: "D" gives "DEU",
 * "GBD" "GBR", an ISO code itself; "" for codes of no ISO country (UNO,
 * XXA, RKS, UTO, ...). Reads up to 3 characters. */
const char* QUORVIN_CDECL QuorvinTravellerIsoCountry(const char* code);

#ifdef __cplusplus
}
#endif

#endif /* QUORVIN_TRAVELLER_H */
