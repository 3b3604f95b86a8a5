"""The bridge's HTTP API under Wine with the simulator, from a loopback client.

    api_test.py BIN_DIR
"""
import json
import os
import pathlib
import re
import socket
import subprocess
import tempfile
import sys
import threading
import time
import unittest

from bridge_harness import ALLOWED_ORIGIN, Bridge, EventListener, run_tests

bridge = None


def expect_document(test, document, identity, first_name, images):
    test.assertIsNotNone(document["record"], document)
    test.assertEqual(document["record"]["ID"], identity)
    test.assertEqual(document["record"]["FirstName"], first_name)
    test.assertEqual(sorted(document["images"]), images)


def scan_by_button(sample, button):
    """(status, document) of the scan that a press of `button` starts with `sample` on the tray."""
    after = bridge.get_json("/v1/record")[1]["sequence"]
    bridge.tray(sample)
    bridge.press(button)
    return bridge.get_json("/v1/documents/next?timeout=60&after=%d" % after)


class Road(unittest.TestCase):
    def test_a_button_press_gives_the_record_and_its_images_to_every_reader(self):
        listener = EventListener(bridge)
        bridge.tray("es_id_front")
        bridge.press(1)
        status, document = bridge.get_json("/v1/documents/next?timeout=60")
        self.assertEqual(status, 200)
        expect_document(self, document, "00000000T", "JUAN CARLOS", ["A", "F", "S"])
        self.assertEqual(document["source"], "button")
        # Every slot by its name but the reserved ones, converted from Windows-1252, null when empty.
        record = document["record"]
        self.assertEqual(len(record), 3 + 47)
        self.assertNotIn("Spare1", record)
        self.assertIsNone(document["reason"])
        self.assertEqual(record["Apellido2"], "LÓPEZ")
        self.assertIsNone(record["MrzLine1"])
        self.assertEqual(record["CountryCode"], "ESP")
        self.assertEqual(document["mrz"]["verdict"], "absent")

        self.assertTrue(bridge.wait_until(lambda: listener.documents, 10))
        self.assertEqual(listener.documents[0], document)
        self.assertEqual(listener.ids, [document["sequence"]])
        listener.close()

        status, current = bridge.get_json("/v1/record")
        self.assertEqual((status, current["record"]), (200, record))
        for side in ["A", "F", "S"]:
            status, headers, body = bridge.request("GET", "/v1/images/" + side)
            self.assertEqual((status, headers["content-type"]), (200, "image/jpeg"), side)
            self.assertEqual(body[:2], b"\xff\xd8", side)
        self.assertEqual(bridge.request("GET", "/v1/images/B")[0], 404)

    def test_post_scan_answers_when_the_window_closes_and_a_second_one_is_refused(self):
        bridge.tray("es_id_front")
        answers = {}
        scan = threading.Thread(target=lambda: answers.update(first=bridge.post_json("/v1/scan")))
        scan.start()
        self.assertTrue(bridge.wait_until(lambda: bridge.get_json("/v1/status")[1]["windowOpen"]))
        # Served while the modal window is open; a second window is refused.
        self.assertEqual(bridge.post_json("/v1/scan")[0], 409)
        self.assertEqual(bridge.post_json("/v1/configure")[0], 409)
        self.assertEqual(bridge.get_json("/v1/country-codes/PRT"), (200, {"code": "PRT", "number": 10}))
        scan.join(60)
        status, document = answers["first"]
        self.assertEqual(status, 200)
        self.assertEqual(document["source"], "scan")
        status, current = bridge.get_json("/v1/record")
        self.assertEqual(document["sequence"], current["sequence"])
        self.assertEqual(sorted(document["images"].values()),
                         ["bridge-%d%s.JPG" % (document["sequence"], side) for side in "AFS"])
        expect_document(self, document, "00000000T", "JUAN CARLOS", ["A", "F", "S"])

    def test_a_session_that_recognised_nothing_answers_a_null_record(self):
        bridge.tray("es_id_front")
        bridge.press(1)
        self.assertIsNotNone(bridge.get_json("/v1/documents/next?timeout=60")[1]["record"])
        rows = [  # sample, the reason's code and message
            ("es_permit", -2, "Estado no soportado"),
            (None, -8, "No hay ningún documento en la bandeja"),
        ]
        for row, (sample, code, message) in enumerate(rows):
            if sample:
                bridge.tray(sample)
            bridge.press(1)
            status, document = bridge.get_json("/v1/documents/next?timeout=60")
            self.assertEqual(status, 200, "row %d" % row)
            self.assertIsNone(document["record"], "row %d: the previous person's record" % row)
            self.assertIsNone(document["mrz"], "row %d" % row)
            self.assertEqual(document["images"], {}, "row %d" % row)
            self.assertEqual(document["reason"], {"code": code, "message": message}, "row %d" % row)
            self.assertEqual(bridge.request("GET", "/v1/images/A")[0], 404, "row %d" % row)

    def test_the_zones_verdict_comes_with_the_record(self):
        zero_for_o = [{"field": "surnames", "line": 1, "column": 10, "found": "0", "likely": "O"}]
        rows = [  # sample, button, verdict, format, the document number's check digit,
                  # issuing state, optional data, slips
            ("es_passport", 2, "valid", "TD3", "holds", "ESP", None, []),
            ("es_id_back", 1, "valid", "TD1", "holds", "ESP", "00000000T", []),  # the NIF
            ("fr_id_old", 1, "valid", "FRA-ID", "holds", "FRA", "075012", []),
            ("pt_passport_zero_for_o", 2, "invalid", "TD3", "holds", "PRT", None, zero_for_o),
            ("es_passport_misread", 2, "invalid", "TD3", "fails", "ESP", None, []),
        ]
        for row, (sample, button, verdict, format, document_number, state, optional,
                  slips) in enumerate(rows):
            bridge.tray(sample)
            bridge.press(button)
            status, document = bridge.get_json("/v1/documents/next?timeout=60")
            self.assertEqual(status, 200, "row %d" % row)
            mrz = document["mrz"]
            self.assertEqual((mrz["verdict"], mrz["format"]), (verdict, format), "row %d: %s" % (row, mrz))
            self.assertEqual(mrz["checks"]["documentNumber"], document_number, "row %d" % row)
            self.assertIn(mrz["agreement"]["givenNames"], ("agrees", "differs"), "row %d" % row)
            self.assertEqual(mrz["fields"]["issuingState"], state, "row %d" % row)
            self.assertEqual(mrz["fields"]["optionalData1"], optional, "row %d" % row)
            self.assertEqual(mrz["slips"], slips, "row %d" % row)
            self.assertIsNone(mrz["warning"], "row %d" % row)
        status, document = bridge.get_json("/v1/record")
        self.assertTrue(document["mrz"]["text"].startswith("invalid: document number"), document["mrz"])

    def test_every_document_has_its_traveller_and_problems(self):
        rows = [  # sample, button, traveller fields expected, problem codes
            ("es_id_front", 1, {"kind": "DNI", "adult": True, "tipoDocumento": "NIF", "numeroDocumento": "00000000T",
                                "soporteDocumento": "BAZ123456", "nombre": "JUAN CARLOS", "apellido1": "GARCÍA",
                                "apellido2": "LÓPEZ", "fechaNacimiento": "1985-03-14", "sexo": "H",
                                "nacionalidad": "ESP", "fechaExpiracion": "2031-06-02", "permisoTipo": None}, []),
            ("es_passport", 2, {"kind": "Spanish passport", "tipoDocumento": "PAS", "numeroDocumento": "PAA000123",
                                "nombre": "ANA MARÍA", "sexo": "M", "fechaNacimiento": "1975-05-20",
                                "soporteDocumento": None}, None),
            # A licence has its given names in GivenNames only.
            ("es_licence", 3, {"kind": "driving licence", "nombre": "MARÍA", "permisoTipo": "B",
                               "permisoValidez": "2033-11-23"}, None),
        ]
        for row, (sample, button, expected, codes) in enumerate(rows):
            status, document = scan_by_button(sample, button)
            self.assertEqual(status, 200, "row %d" % row)
            traveller = document["traveller"]
            self.assertEqual({key: traveller[key] for key in expected}, expected, "row %d: %s" % (row, traveller))
            self.assertEqual(set(traveller["sources"]), {name for name in traveller if name[0].islower()} -
                             {"kind", "adult", "sources", "disagree", "changed"}, "row %d" % row)
            for problem in document["problems"]:
                self.assertEqual(sorted(problem), ["code", "field", "text"], "row %d" % row)
                self.assertTrue(problem["text"], "row %d" % row)
            if codes is not None:
                self.assertEqual([p["code"] for p in document["problems"]], codes, "row %d" % row)
            if sample == "es_id_front":
                # The record keeps the library's own text, blanks and all.
                self.assertEqual(document["record"]["DOB"], "14/03/1985")
                self.assertEqual(document["record"]["CardField19"], "ESPAÑOLA - ESP ")
                self.assertEqual(traveller["sources"]["nombre"], "visual")
        # Nothing recognised: no traveller, and the reason says why.
        status, document = scan_by_button("es_permit", 1)
        self.assertEqual((document["traveller"], document["problems"]), (None, []))

    def test_configure_opens_the_dialog_and_answers_the_settings(self):
        status, settings = bridge.post_json("/v1/configure")
        self.assertEqual(status, 200)
        self.assertEqual(settings["imageFormat"], "JPG")
        self.assertTrue(settings["imageFolder"].endswith("Imágenes Quorvin"), settings)


class Waiting(unittest.TestCase):
    def test_next_times_out_with_204(self):
        start = time.monotonic()
        status, _, body = bridge.request("GET", "/v1/documents/next?timeout=1")
        self.assertEqual((status, body), (204, b""))
        self.assertLess(time.monotonic() - start, 5)

    def test_next_after_a_sequence_number_answers_at_once_with_the_one_that_followed(self):
        status, current = bridge.get_json("/v1/record")
        if current["sequence"] == 0:
            self.skipTest("no document yet")
        status, document = bridge.get_json("/v1/documents/next?timeout=1&after=%d" % (current["sequence"] - 1))
        self.assertEqual((status, document["sequence"]), (200, current["sequence"]))

    def test_bad_parameters(self):
        for row, query in enumerate(["timeout=abc", "timeout=-1", "timeout=301", "timeout=", "after=x"]):
            status, _, _ = bridge.request("GET", "/v1/documents/next?" + query)
            self.assertEqual(status, 400, "row %d" % row)
        self.assertEqual(bridge.request("GET", "/v1/country-codes/XX1")[0], 400)
        self.assertEqual(bridge.request("GET", "/v1/country-codes/QQQ")[0], 404)
        self.assertEqual(bridge.get_json("/v1/country-codes/esp"), (200, {"code": "ESP", "number": 11}))


class Security(unittest.TestCase):
    def test_host_header_must_name_the_loopback_with_the_bridges_port(self):
        port = bridge.port
        rows = [  # Host, status
            ("127.0.0.1:%d" % port, 200), ("localhost:%d" % port, 200), ("LOCALHOST:%d" % port, 200),
            ("evil.example:%d" % port, 403), ("127.0.0.1:%d" % (port + 1), 403), ("127.0.0.1", 403),
            ("localhost.:%d" % port, 403), ("", 403),
        ]
        for row, (host, expected) in enumerate(rows):
            status, _, _ = bridge.request("GET", "/v1/status", headers={"Host": host})
            self.assertEqual(status, expected, "row %d: %r" % (row, host))
        answer = bridge.raw(b"GET /v1/status HTTP/1.0\r\n\r\n")
        self.assertTrue(answer.startswith(b"HTTP/1.0 403"), answer[:40])

    def test_origin_must_be_allowed_and_cors_never_uses_a_wildcard(self):
        own = "http://127.0.0.1:%d" % bridge.port
        rows = [  # Origin, status, Access-Control-Allow-Origin
            (ALLOWED_ORIGIN, 200, ALLOWED_ORIGIN), (own, 200, None), ("http://evil.example", 403, None),
            ("null", 403, None), ("*", 403, None), (ALLOWED_ORIGIN + ".evil.example", 403, None),
            ("https://recepcion.example", 403, None), ("", 403, None),
        ]
        for row, (origin, expected, allow) in enumerate(rows):
            status, headers, _ = bridge.request("GET", "/v1/status", headers={"Origin": origin})
            self.assertEqual(status, expected, "row %d: %r" % (row, origin))
            self.assertEqual(headers.get("access-control-allow-origin"), allow, "row %d" % row)
            if status == 403:
                self.assertFalse([h for h in headers if h.startswith("access-control-")], "row %d" % row)
        preflight = {"Origin": ALLOWED_ORIGIN, "Access-Control-Request-Method": "POST"}
        status, headers, _ = bridge.request("OPTIONS", "/v1/scan", headers=preflight)
        self.assertEqual((status, headers["access-control-allow-origin"]), (204, ALLOWED_ORIGIN))
        status, headers, _ = bridge.request("OPTIONS", "/v1/scan", headers=dict(preflight, Origin="http://evil.example"))
        self.assertEqual(status, 403)
        self.assertNotIn("access-control-allow-origin", headers)

    def test_an_allowed_origin_gets_the_document_stream_with_its_cors_header(self):
        listener = EventListener(bridge, headers={"Origin": ALLOWED_ORIGIN})
        self.assertEqual(listener.response.getheader("Access-Control-Allow-Origin"), ALLOWED_ORIGIN)
        listener.close()

    def test_no_request_reads_a_file_outside_the_image_folder(self):
        for row, path in enumerate([
            "/v1/images/..%2F..%2F..%2Fwindows%2Fwin.ini", "/v1/images/../../windows/win.ini",
            "/v1/images/A/../../../windows/win.ini", "/v1/images/%41", "/v1/images/a", "/v1/images/C",
            "/v1/images/AB", "/v1/images/", "/v1/images/F%00.ini", "/../../windows/win.ini",
            "/v1/images/1/..%2F..%2Fwindows%2Fwin.ini", "/v1/images/..%2F..%2Fwindows%2Fwin.ini/F",
            "/v1/images/1/../../../windows/win.ini",
        ]):
            status, _, body = bridge.request("GET", path)
            self.assertIn(status, (400, 404), "row %d: %s" % (row, path))
            self.assertNotIn(b"[fonts]", body.lower())
        for row, sample in enumerate(["..\\..\\windows\\win", "../samples/es_id_front", "C:es_id_front", "", 7]):
            status, _ = bridge.post_json("/v1/simulator/tray", {"sample": sample})
            self.assertEqual(status, 400, "row %d: %r" % (row, sample))
        self.assertEqual(bridge.post_json("/v1/simulator/tray", {"sample": "no_such_sample"})[0], 404)

    def test_bad_requests_get_clear_4xx_answers(self):
        json_type = {"Content-Type": "application/json"}
        rows = [  # method, path, body, headers, status
            ("GET", "/v1/nothing", None, {}, 404),
            ("GET", "/v2/status", None, {}, 404),
            ("DELETE", "/v1/record", None, {}, 405),
            ("GET", "/v1/scan", None, {}, 405),
            ("POST", "/v1/simulator/press", "{not json", json_type, 400),
            ("POST", "/v1/simulator/press", "[1]", json_type, 400),
            ("POST", "/v1/simulator/press", '{"button": 4}', json_type, 400),
            ("POST", "/v1/simulator/press", '{"button": "1"}', json_type, 400),
            ("POST", "/v1/simulator/press", '{"button": 1}', {"Content-Type": "text/plain"}, 415),
            ("POST", "/v1/simulator/press", "[" * 60000 + "]" * 60000, json_type, 413),
            ("POST", "/v1/simulator/press", "[" * 30000 + "]" * 30000, json_type, 400),
            ("POST", "/v1/simulator/tray", "x" * (64 * 1024 + 1), json_type, 413),
        ]
        for row, (method, path, body, headers, expected) in enumerate(rows):
            status, answer_headers, answer = bridge.request(method, path, body=body, headers=headers)
            self.assertEqual(status, expected, "row %d: %s %s" % (row, method, path))
            self.assertIn("error", json.loads(answer), "row %d" % row)
        self.assertEqual(bridge.request("GET", "/v1/status", headers={"X-Long": "x" * 9000})[0], 431)
        self.assertTrue(bridge.raw(b"GET /v1/status HTTQ/1.1\r\n\r\n").startswith(b"HTTP/1.1 400"))

    def test_slow_and_half_open_clients_get_4xx_and_block_no_one(self):
        answers = {}

        def slow(name, data, half_close=False):
            answers[name] = bridge.raw(data, wait=15, half_close=half_close)

        clients = [
            threading.Thread(target=slow, args=("silent", b"")),
            threading.Thread(target=slow, args=("slow", b"GET /v1/status HTTP/1.1\r\nHost: 127.0")),
            threading.Thread(target=slow, args=("half-open", b"GET /v1/status HTTP/1.1\r\nHo", True)),
            threading.Thread(target=slow, args=("short body", b"POST /v1/simulator/press HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                                                b"Content-Type: application/json\r\nContent-Length: 100\r\n\r\n{"
                                                % bridge.port)),
        ]
        for client in clients:
            client.start()
        time.sleep(0.5)
        start = time.monotonic()
        self.assertEqual(bridge.get_json("/v1/status")[0], 200)
        self.assertLess(time.monotonic() - start, 2, "the status waited for the slow clients")
        for client in clients:
            client.join(20)
        self.assertTrue(answers["silent"].startswith(b"HTTP/1.1 408"), answers["silent"][:40])
        self.assertTrue(answers["slow"].startswith(b"HTTP/1.1 408"), answers["slow"][:40])
        self.assertTrue(answers["half-open"].startswith(b"HTTP/1.1 400"), answers["half-open"][:40])
        self.assertTrue(answers["short body"].startswith(b"HTTP/1.1 408"), answers["short body"][:40])

    def test_listens_on_the_loopback_interface_only(self):
        probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            probe.connect(("10.255.255.255", 1))
            address = probe.getsockname()[0]
        except OSError:
            self.skipTest("no other interface")
        finally:
            probe.close()
        if address.startswith("127."):
            self.skipTest("no other interface")
        with self.assertRaises(OSError):
            socket.create_connection((address, bridge.port), timeout=3).close()

    def test_options_refuse_a_wildcard_origin_and_malformed_values(self):
        for row, options in enumerate([("--allow-origin", "*"), ("--allow-origin", "null"),
                                       ("--allow-origin", "http://a.example/path"), ("--port", "70000"),
                                       ("--keep-images", "-1"), ("--keep-images", "0.5.1"), ("--keep-images", "1e3"),
                                       ("--keep-images", ".5"), ("--keep-images", "0,5"), ("--keep-images", "10080.5")]):
            code, output = bridge.run_once(*options)
            self.assertEqual(code, 2, "row %d: %s" % (row, output))
            self.assertIn("usage:", output)


def held_long_polls(sources):
    """Sends a long poll from each source address; (socket, source, immediate answer or b"")."""
    request = ("GET /v1/documents/next?timeout=300 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
               "Authorization: Bearer %s\r\n\r\n" % (bridge.port, bridge.token)).encode()
    clients = []
    for source in sources:
        client = socket.create_connection(("127.0.0.1", bridge.port), timeout=10, source_address=(source, 0))
        client.sendall(request)
        clients.append((client, source))
    time.sleep(1.5)
    answered = []
    for client, source in clients:
        client.setblocking(False)
        try:
            answer = client.recv(4096)
        except BlockingIOError:
            answer = b""
        answered.append((client, source, answer))
    return answered


SCHEMA = pathlib.Path(__file__).resolve().parent.parent.parent / "hostkit" / "schema" / "parte-viajeros.xsd"
STAY = {"codigoEstablecimiento": "0000000042", "referencia": "R-2026/7", "fechaContrato": "2026-12-24",
        "fechaEntrada": "2026-12-24T16:00:00", "fechaSalida": "2026-12-27T11:00:00", "numPersonas": 2,
        "tipoPago": "TARJT"}


def desk_guest(sequence, **changes):
    guest = {"sequence": sequence, "telefono": "600000000",
             "direccion": {"direccion": "C/ Mayor & Sol <3>", "codigoMunicipio": "28092",
                           "codigoPostal": "28936", "pais": "ESP"}}
    guest.update(changes)
    return guest


class Register(unittest.TestCase):
    def scan(self, sample, button):
        status, document = scan_by_button(sample, button)
        self.assertEqual(status, 200)
        return document["sequence"]

    def test_the_register_file_of_the_guests_scanned_so_far(self):
        card, passport = self.scan("es_id_front", 1), self.scan("es_passport", 2)
        body = {"stay": STAY, "guests": [desk_guest(card), desk_guest(passport, telefono=None, correo="ana@example.org")]}
        status, headers, xml = bridge.request("POST", "/v1/register", body=body)
        self.assertEqual(status, 200, xml[:300])
        self.assertEqual(headers["content-type"], "application/xml; charset=utf-8")
        self.assertIn("attachment", headers["content-disposition"])
        with tempfile.NamedTemporaryFile(suffix=".xml") as file:
            file.write(xml)
            file.flush()
            check = subprocess.run(["xmllint", "--noout", "--schema", str(SCHEMA), file.name],
                                   capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stderr)
        text = xml.decode("utf-8")
        for part in ["<numeroDocumento>00000000T</numeroDocumento>", "<numeroDocumento>PAA000123</numeroDocumento>",
                     "<apellido1>GARCÍA</apellido1>", "C/ Mayor &amp; Sol &lt;3&gt;", "<correo>ana@example.org</correo>",
                     "<codigoEstablecimiento>0000000042</codigoEstablecimiento>"]:
            self.assertIn(part, text)

        # Missing or wrong desk data names the element; nothing is written.
        rows = [  # body, element, guest
            ({"stay": dict(STAY, codigoEstablecimiento=None), "guests": [desk_guest(card)]}, "codigoEstablecimiento", None),
            ({"stay": dict(STAY, referencia="x" * 60), "guests": [desk_guest(card)]}, "referencia", None),
            ({"stay": dict(STAY, numPersonas="dos"), "guests": [desk_guest(card)]}, "numPersonas", None),
            ({"stay": STAY, "guests": [desk_guest(card), desk_guest(passport, telefono=None)]}, None, 1),
            ({"stay": STAY, "guests": [desk_guest(card, direccion={"direccion": "C/ ☃", "codigoMunicipio": "28092",
                                                                   "codigoPostal": "1", "pais": "ESP"})]}, "direccion", 0),
            ({"stay": STAY, "guests": [desk_guest(passport + 100)]}, "sequence", 0),
            ({"stay": STAY, "guests": []}, "guests", None),
        ]
        for row, (body, element, guest) in enumerate(rows):
            status, answer = bridge.post_json("/v1/register", body)
            self.assertEqual(status, 422, "row %d: %s" % (row, answer))
            self.assertTrue(answer["error"], "row %d" % row)
            if element:
                self.assertEqual(answer["element"], element, "row %d: %s" % (row, answer))
            self.assertEqual(answer["guest"], guest, "row %d: %s" % (row, answer))
        self.assertEqual(bridge.request("POST", "/v1/register", body="{}", headers={"Content-Type": "text/plain"})[0], 415)
        # A guest the desk is done with is no longer in the bridge.
        self.assertEqual(bridge.request_json("DELETE", "/v1/documents/%d" % passport)[0], 200)
        status, answer = bridge.post_json("/v1/register", {"stay": STAY, "guests": [desk_guest(passport)]})
        self.assertEqual((status, answer["element"]), (422, "sequence"))


class Guard(unittest.TestCase):
    def test_every_v1_request_needs_the_token(self):
        self.assertRegex(bridge.token, "^[0-9a-f]{64}$")
        wrong = "0" * 64 if bridge.token != "0" * 64 else "1" * 64
        rows = [  # Authorization, status
            (None, 401), ("Bearer " + wrong, 401), ("Bearer " + bridge.token[:-1], 401),
            ("Bearer " + bridge.token + "0", 401), ("Basic " + bridge.token, 401), (bridge.token, 401),
            ("Bearer", 401), ("bearer " + bridge.token, 200), ("Bearer  %s " % bridge.token, 200),
        ]
        for row, (authorization, expected) in enumerate(rows):
            headers = {"Authorization": authorization} if authorization else {}
            for path in ["/v1/status", "/v1/images/F", "/v1/documents/1", "/v1/images/1/F", "/v1/nothing"]:
                status, answer_headers, _ = bridge.request("GET", path, headers=headers, token=False)
                if expected == 401:
                    self.assertEqual(status, 401, "row %d: %s" % (row, path))
                    self.assertEqual(answer_headers["www-authenticate"], 'Bearer realm="quorvin-bridge"')
                else:
                    self.assertNotEqual(status, 401, "row %d: %s" % (row, path))
        # The page itself and preflights carry no token; the page holds none.
        status, _, page = bridge.request("GET", "/", token=False)
        self.assertEqual(status, 200)
        self.assertNotIn(bridge.token.encode(), page)
        preflight = {"Origin": ALLOWED_ORIGIN, "Access-Control-Request-Method": "GET"}
        self.assertEqual(bridge.request("OPTIONS", "/v1/status", headers=preflight, token=False)[0], 204)
        # Kept, not made again: --print-token answers the same one.
        code, output = bridge.run_once("--print-token")
        self.assertEqual((code, output.strip()), (0, bridge.token))

    def test_fetch_metadata_refuses_other_sites_unless_their_origin_is_allowed(self):
        own = "http://127.0.0.1:%d" % bridge.port
        rows = [  # Sec-Fetch-Site, Origin, status
            ("cross-site", None, 403), ("same-site", None, 403), ("cross-site", ALLOWED_ORIGIN, 200),
            ("same-site", ALLOWED_ORIGIN, 200), ("same-origin", own, 200), ("same-origin", None, 200),
            ("none", None, 200), ("cross-site", own, 403),
        ]
        for row, (site, origin, expected) in enumerate(rows):
            headers = {"Sec-Fetch-Site": site, **({"Origin": origin} if origin else {})}
            status, _, _ = bridge.request("GET", "/v1/status", headers=headers)
            self.assertEqual(status, expected, "row %d: %s %s" % (row, site, origin))

    def test_a_post_that_is_not_json_or_comes_from_another_site_has_no_effect(self):
        status, before = bridge.get_json("/v1/record")
        rows = [  # headers, status
            ({"Content-Type": "text/plain"}, 415),
            ({"Content-Type": "application/x-www-form-urlencoded"}, 415),
            ({"Content-Type": "multipart/form-data; boundary=x"}, 415),
            ({}, 415),
            ({"Content-Type": "application/json", "Sec-Fetch-Site": "cross-site"}, 403),
            ({"Content-Type": "text/plain", "Sec-Fetch-Site": "cross-site"}, 403),
        ]
        for row, (headers, expected) in enumerate(rows):
            for path in ["/v1/scan", "/v1/configure"]:
                status, _, _ = bridge.request("POST", path, body="{}", headers=headers)
                self.assertEqual(status, expected, "row %d: %s" % (row, path))
        time.sleep(0.5)
        status, after = bridge.get_json("/v1/status")
        self.assertFalse(after["windowOpen"])
        self.assertEqual(bridge.get_json("/v1/record")[1], before)

    def test_every_answer_forbids_other_origins_to_embed_it(self):
        bridge.tray("es_id_front")
        bridge.press(1)
        self.assertEqual(bridge.get_json("/v1/documents/next?timeout=60")[0], 200)
        rows = [  # method, path, token, headers, status
            ("GET", "/", True, {}, 200), ("GET", "/v1/images/F", True, {}, 200),
            ("GET", "/v1/status", False, {}, 401), ("GET", "/v1/nothing", True, {}, 404),
            ("GET", "/v1/status", True, {"Origin": "http://evil.example"}, 403),
            ("OPTIONS", "/v1/scan", False, {"Origin": ALLOWED_ORIGIN}, 204),
        ]
        for row, (method, path, token, headers, expected) in enumerate(rows):
            status, answer_headers, _ = bridge.request(method, path, headers=headers, token=token)
            self.assertEqual(status, expected, "row %d" % row)
            self.assertEqual(answer_headers.get("cross-origin-resource-policy"), "same-origin", "row %d" % row)
        listener = EventListener(bridge)
        self.assertEqual(listener.response.getheader("Cross-Origin-Resource-Policy"), "same-origin")
        listener.close()

    def test_preflights_open_the_private_network_to_allowed_origins_only(self):
        ask = {"Access-Control-Request-Method": "DELETE", "Access-Control-Request-Headers": "authorization",
               "Access-Control-Request-Private-Network": "true"}
        status, headers, _ = bridge.request("OPTIONS", "/v1/documents/1", headers=dict(ask, Origin=ALLOWED_ORIGIN),
                                            token=False)
        self.assertEqual(status, 204)
        self.assertEqual(headers["access-control-allow-private-network"], "true")
        self.assertIn("Authorization", headers["access-control-allow-headers"])
        self.assertIn("DELETE", headers["access-control-allow-methods"])
        own = "http://127.0.0.1:%d" % bridge.port
        for row, origin in enumerate([own, None]):
            status, headers, _ = bridge.request("OPTIONS", "/v1/scan", token=False,
                                                headers=dict(ask, **({"Origin": origin} if origin else {})))
            self.assertEqual(status, 204, "row %d" % row)
            self.assertFalse([h for h in headers if h.startswith("access-control-")], "row %d" % row)

    def test_two_host_or_origin_headers_are_refused(self):
        host = "Host: 127.0.0.1:%d\r\n" % bridge.port
        auth = "Authorization: Bearer %s\r\n" % bridge.token
        rows = [  # extra header lines
            host + "Host: evil.example\r\n", "Host: evil.example\r\n" + host, host + host,
            host + "Origin: %s\r\nOrigin: http://evil.example\r\n" % ALLOWED_ORIGIN,
            host + "Origin: http://evil.example\r\nOrigin: %s\r\n" % ALLOWED_ORIGIN,
            host + auth,
        ]
        for row, lines in enumerate(rows):
            answer = bridge.raw(("GET /v1/status HTTP/1.1\r\n%s%s\r\n" % (lines, auth)).encode())
            self.assertTrue(answer.startswith(b"HTTP/1.1 400"), "row %d: %r" % (row, answer[:40]))
            self.assertNotIn(b"access-control-allow-origin", answer.lower(), "row %d" % row)

    def test_waiting_requests_leave_slots_for_short_ones(self):
        # 64 long polls from eight addresses: three quarters of the 64
        # connections are held, at most eight for each address.
        sources = ["127.0.0.%d" % (1 + n // 8) for n in range(64)]
        clients = held_long_polls(sources)
        try:
            refused = [source for _, source, answer in clients if answer.startswith(b"HTTP/1.1 503")]
            held = [source for _, source, answer in clients if not answer]
            self.assertEqual((len(held), len(refused)), (48, 16), [answer[:20] for _, _, answer in clients])
            self.assertTrue(all(held.count(source) <= 8 for source in set(held)))
            for client, _, answer in clients:
                if answer:
                    client.close()
            time.sleep(0.5)
            start = time.monotonic()
            for row, source in enumerate(["127.0.0.1", "127.0.0.9"]):
                self.assertEqual(bridge.get_json("/v1/status", source=source)[0], 200, "row %d" % row)
            self.assertLess(time.monotonic() - start, 5)
            # An address with eight waiting gets no ninth, a stream neither.
            self.assertEqual(bridge.request("GET", "/v1/documents/next?timeout=1", source="127.0.0.1")[0], 503)
            self.assertEqual(bridge.request("GET", "/v1/events", source="127.0.0.1")[0], 503)
        finally:
            for client, _, _ in clients:
                client.close()
        # Released when the clients leave.
        self.assertTrue(bridge.wait_until(
            lambda: bridge.request("GET", "/v1/documents/next?timeout=0", source="127.0.0.1")[0] == 204, 10))

    def test_the_access_log_names_requests_but_no_guest(self):
        status, document = scan_by_button("es_id_front", 1)
        self.assertEqual(status, 200)
        bridge.request("GET", "/v1/status?secret=1", token=False)
        log = (bridge.private_folder() / "bridge-access.log").read_text()
        lines = log.splitlines()
        line = r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 127\.0\.0\.1 "
        self.assertTrue([l for l in lines if re.match(line + r"GET /v1/documents/next 200 %d$" % document["sequence"], l)],
                        lines[-5:])
        self.assertTrue([l for l in lines if re.match(line + r"GET /v1/status 401 -$", l)], lines[-5:])
        for secret in ["JUAN", "GARC", "00000000T", bridge.token, "secret", "Bearer"]:
            self.assertNotIn(secret, log)


class Retention(unittest.TestCase):
    def image_files(self, sequence):
        return sorted(p.name for p in bridge.image_folder().glob("bridge-%d?.*" % sequence))

    def test_each_document_has_its_own_files_and_delete_removes_them(self):
        documents = []
        for sample, button in [("es_id_front", 1), ("es_passport", 2)]:
            status, document = scan_by_button(sample, button)
            self.assertEqual(status, 200)
            documents.append(document)
        card, passport = documents
        self.assertEqual(sorted(card["images"].values()), ["bridge-%d%s.JPG" % (card["sequence"], s) for s in "AFS"])
        self.assertEqual(self.image_files(card["sequence"]), sorted(card["images"].values()))
        # The passport's face bitmap is the passport's too.
        self.assertIn("bridge-%dF.BMP" % passport["sequence"], self.image_files(passport["sequence"]))

        files = self.image_files(passport["sequence"])
        status, answer = bridge.request_json("DELETE", "/v1/documents/%d" % passport["sequence"])
        self.assertEqual((status, answer["sequence"]), (200, passport["sequence"]))
        self.assertEqual(sorted(answer["deleted"]), files)
        self.assertEqual(self.image_files(passport["sequence"]), [])
        self.assertEqual(bridge.request("GET", "/v1/images/F")[0], 404)
        # Not replayed any more; the card's files stay.
        status, replayed = bridge.get_json("/v1/documents/next?timeout=0&after=%d" % card["sequence"])
        self.assertEqual(status, 204)
        self.assertEqual(len(self.image_files(card["sequence"])), 3)
        rows = [  # path, status, deleted
            ("/v1/documents/%d" % passport["sequence"], 200, []), ("/v1/documents/%d" % (passport["sequence"] + 5), 404, None),
            ("/v1/documents/x", 400, None), ("/v1/documents/-1", 400, None),
        ]
        for row, (path, expected, deleted) in enumerate(rows):
            status, answer = bridge.request_json("DELETE", path)
            self.assertEqual(status, expected, "row %d" % row)
            if deleted is not None:
                self.assertEqual(answer["deleted"], deleted, "row %d" % row)

    def test_a_kept_document_and_its_images_by_sequence_after_later_scans(self):
        status, passport = scan_by_button("es_passport", 2)
        self.assertEqual(status, 200)
        # A later guest by the scan window: its answer is kept too, but is no event.
        bridge.tray("es_id_front")
        status, card = bridge.post_json("/v1/scan")
        self.assertEqual((status, card["source"]), (200, "scan"))
        self.assertEqual(bridge.get_json("/v1/documents/%d" % passport["sequence"]), (200, passport))
        self.assertEqual(bridge.get_json("/v1/documents/%d" % card["sequence"]), (200, card))
        self.assertEqual(bridge.request("GET", "/v1/documents/next?timeout=0&after=%d" % passport["sequence"])[0], 204)

        # The earlier guest's face, not the current one's.
        status, headers, face = bridge.request("GET", "/v1/images/%d/F" % passport["sequence"])
        self.assertEqual((status, headers["content-type"]), (200, "image/jpeg"))
        self.assertEqual(face, (bridge.image_folder() / passport["images"]["F"]).read_bytes())
        self.assertNotEqual(face, bridge.request("GET", "/v1/images/F")[2])
        self.assertEqual(bridge.request("GET", "/v1/images/%d/S" % card["sequence"])[0], 200)

        unknown = card["sequence"] + 5
        rows = [  # path, status, error
            ("/v1/documents/%d" % unknown, 404, "no such document yet"),
            ("/v1/documents/0", 404, "no such document yet"),
            ("/v1/documents/x", 400, "a document is named by its sequence"),
            ("/v1/documents/-1", 400, None), ("/v1/documents/1.0", 400, None),
            ("/v1/images/%d/F" % unknown, 404, "no such document yet"),
            ("/v1/images/%d/B" % card["sequence"], 404, "the document has no such image"),
            ("/v1/images/%d/C" % card["sequence"], 404, "images are A, B, F and S"),
            ("/v1/images/%d/f" % card["sequence"], 404, None),
            ("/v1/images/x/F", 400, "a document is named by its sequence"),
            ("/v1/images/%d/F/A" % card["sequence"], 404, None),
            ("/v1/images/%d//F" % card["sequence"], 404, None),
            ("/v1/images/%d/..%%2FF" % card["sequence"], 404, None),
        ]
        for row, (path, expected, error) in enumerate(rows):
            status, answer = bridge.get_json(path)
            self.assertEqual(status, expected, "row %d: %s" % (row, path))
            if error:
                self.assertEqual(answer["error"], error, "row %d" % row)
        status, headers, _ = bridge.request("POST", "/v1/documents/%d" % card["sequence"])
        self.assertEqual((status, headers["allow"]), (405, "GET, DELETE"))

        # Deleted: neither the document nor its images any more; the other stays.
        self.assertEqual(bridge.request_json("DELETE", "/v1/documents/%d" % passport["sequence"])[0], 200)
        status, answer = bridge.get_json("/v1/documents/%d" % passport["sequence"])
        self.assertEqual(status, 404)
        self.assertIn("no longer kept", answer["error"])
        self.assertEqual(bridge.request("GET", "/v1/images/%d/F" % passport["sequence"])[0], 404)
        self.assertEqual(bridge.get_json("/v1/documents/%d" % card["sequence"])[0], 200)


# Planted before the bridge starts: name, age in seconds, the bridge's own.
LEFTOVERS = [("bridge-3A.JPG", 7200, True), ("bridgeF.JPG", 7200, True), ("bridge-12F.BMP", 7200, True),
             ("bridge-900S.JPG", 0, True), ("guest.JPG", 7200, False), ("bridge-notes.txt", 7200, False)]


OLD_LOG_LINE = "2026-01-01T00:00:00Z 127.0.0.1 GET /v1/status 200 -\r\n"


def plant_leftovers(bridge):
    # An access log at its size limit, from an earlier run.
    bridge.private_folder().mkdir(parents=True)
    (bridge.private_folder() / "bridge-access.log").write_text(OLD_LOG_LINE * (1024 * 1024 // len(OLD_LOG_LINE) + 1))
    folder = bridge.image_folder()
    folder.mkdir(parents=True, exist_ok=True)
    for name, age, _ in LEFTOVERS:
        (folder / name).write_bytes(b"\xff\xd8 an earlier guest")
        then = time.time() - age
        os.utime(folder / name, (then, then))


class Expiry(unittest.TestCase):
    """With --keep-images 0.5 --event-stream-seconds 5."""

    def test_images_are_deleted_when_their_time_is_up_and_old_leftovers_at_start(self):
        folder = bridge.image_folder()
        for row, (name, age, own) in enumerate(LEFTOVERS):
            self.assertEqual((folder / name).exists(), not own or age == 0, "row %d: %s" % (row, name))
        bridge.tray("es_id_front")
        bridge.press(1)
        status, document = bridge.get_json("/v1/documents/next?timeout=60&after=0")
        self.assertEqual(status, 200)
        files = [folder / name for name in document["images"].values()]
        self.assertEqual(len(files), 3)
        self.assertTrue(all(f.exists() for f in files))
        start = time.monotonic()
        self.assertTrue(bridge.wait_until(lambda: not any(f.exists() for f in files), 70))
        print("\nimages deleted %.0f s after the event" % (time.monotonic() - start))
        self.assertGreater(time.monotonic() - start, 25)
        self.assertEqual(bridge.request("GET", "/v1/images/F")[0], 404)
        # The document is still kept; its images are not.
        self.assertEqual(bridge.get_json("/v1/documents/%d" % document["sequence"]), (200, document))
        self.assertEqual(bridge.request("GET", "/v1/images/%d/F" % document["sequence"])[0], 404)
        self.assertTrue(bridge.wait_until(lambda: not (folder / "bridge-900S.JPG").exists(), 30))
        self.assertTrue((folder / "guest.JPG").exists())

    def test_the_access_log_moves_aside_past_its_size(self):
        self.assertEqual(bridge.get_json("/v1/status")[0], 200)
        older = bridge.private_folder() / "bridge-access.1.log"
        self.assertTrue(older.exists())
        self.assertTrue(older.read_bytes().startswith(OLD_LOG_LINE.encode()))
        current = (bridge.private_folder() / "bridge-access.log").read_bytes()
        self.assertLess(len(current), 64 * 1024)
        self.assertNotIn(OLD_LOG_LINE.encode(), current)

    def test_event_streams_end_after_their_lifetime_and_resume_with_last_event_id(self):
        bridge.tray("pt_id")
        bridge.press(1)
        status, first = bridge.get_json("/v1/documents/next?timeout=60&after=0")
        listener = EventListener(bridge, headers={"Last-Event-ID": str(first["sequence"] - 1)})
        self.assertTrue(bridge.wait_until(lambda: listener.documents, 10))
        self.assertTrue(bridge.wait_until(lambda: listener.ended, 15), "the stream did not end")
        bridge.tray("es_id_front")
        bridge.press(1)
        status, missed = bridge.get_json("/v1/documents/next?timeout=60&after=%d" % first["sequence"])
        again = EventListener(bridge, headers={"Last-Event-ID": str(listener.ids[-1])})
        self.assertTrue(bridge.wait_until(lambda: again.documents, 10))
        self.assertEqual(again.documents[0], missed)
        again.close()


class Volume(unittest.TestCase):
    # A share of the hundred documents, so that bridges can take them at once.
    documents = 100

    def test_documents_in_a_row_reach_every_listener(self):
        samples = [("es_id_front", "00000000T", 1), ("es_passport", None, 2), ("pt_id", None, 1)]
        count = self.documents
        listeners = [EventListener(bridge) for _ in range(3)]
        status, current = bridge.get_json("/v1/record")
        first = current["sequence"] + 1
        polled = []
        start = time.monotonic()
        for i in range(count):
            bridge.tray(samples[i % 3][0])
            bridge.press(samples[i % 3][2])
            status, document = bridge.get_json("/v1/documents/next?timeout=60&after=%d" % (first + i - 1))
            self.assertEqual(status, 200, "document %d" % i)
            polled.append(document)
        print("\n%d documents by button in %.1f s" % (count, time.monotonic() - start))
        self.assertEqual([d["sequence"] for d in polled], list(range(first, first + count)))
        for i, document in enumerate(polled):
            self.assertIsNotNone(document["record"], "document %d" % i)
            if samples[i % 3][1]:
                self.assertEqual(document["record"]["ID"], samples[i % 3][1], "document %d" % i)
        for n, listener in enumerate(listeners):
            self.assertTrue(bridge.wait_until(lambda: len(listener.documents) >= count, 20), "listener %d" % n)
            self.assertEqual(listener.documents, polled, "listener %d" % n)
            listener.close()


if __name__ == "__main__":
    # api_test.py BIN_DIR [--scan-ms N] [--documents N] [--short-lifetimes] [TEST CLASSES...]
    scan_ms = 150
    if sys.argv[2:3] == ["--scan-ms"]:
        scan_ms = int(sys.argv[3])
        del sys.argv[2:4]
    if sys.argv[2:3] == ["--documents"]:
        Volume.documents = int(sys.argv[3])
        del sys.argv[2:4]
    if sys.argv[2:3] == ["--short-lifetimes"]:
        del sys.argv[2:3]
        run_tests(Bridge(sys.argv[1], "expiry", scan_ms), sys.modules[__name__],
                  "--keep-images", "0.5", "--event-stream-seconds", "5", prepare=plant_leftovers)
    run_tests(Bridge(sys.argv[1], "api", scan_ms), sys.modules[__name__])
