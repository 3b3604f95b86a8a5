"""The bridge's front-desk page in headless Chromium, driven as a clerk would.

    page_test.py BIN_DIR [SCREENSHOT.png]

Chromium is driven over its DevTools pipe: the page is opened and asks for
the bridge's key, which the clerk types in; a document arrives by a scanner
button while it is open, and a click on its Scan button opens the scan
window that the clerk works. The screenshot is taken then
(build/win32/bridge-page.png unless a path is given).
"""
import base64
import fcntl
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from bridge_harness import Bridge, run_tests

SCHEMA = pathlib.Path(__file__).resolve().parent.parent.parent / "hostkit" / "schema" / "parte-viajeros.xsd"

bridge = None
screenshot = None


class DevTools:
    """Chromium with --remote-debugging-pipe: NUL-ended JSON on fds 3 and 4."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="bridge-page-")
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + self.profile, "--window-size=1100,720", "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")

        def pipes():
            # Out of the way first: either end may itself be fd 3 or 4.
            ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser, from_browser)]
            os.dup2(ends[0], 3)
            os.dup2(ends[1], 4)

        self.browser = subprocess.Popen(["chromium", *flags, "about:blank"], preexec_fn=pipes,
                                        close_fds=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b""
        self.next_id = 0
        page = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]

    def send(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        return self.next_id

    def receive(self, timeout=60):
        """The next reply or event."""
        while b"\0" not in self.buffer:
            if not select.select([self.replies], [], [], timeout)[0]:
                raise RuntimeError("chromium said nothing for %d s" % timeout)
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium went away")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, session=None, **params):
        sent = self.send(method, session, **params)
        while True:
            reply = self.receive()
            if reply.get("id") == sent:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply["result"]

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def reload(self):
        """Reloads as F5 does, staying when the page asks first; the kind of question asked, or None."""
        self.page("Page.enable")
        self.send("Page.reload", session=self.session)
        asked = None
        while True:
            message = self.receive()
            if message.get("method") == "Page.javascriptDialogOpening":
                asked = message["params"]["type"]
                self.send("Page.handleJavaScriptDialog", session=self.session, accept=True)
            elif message.get("method") == "Page.loadEventFired":
                return asked

    def evaluate(self, expression):
        return self.page("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def wait_for(self, expression, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.2)
        return False

    def click(self, element_id):
        box = self.evaluate("(() => { const e = document.getElementById('%s'); e.scrollIntoView({block: 'center'});"
                            " const r = e.getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % element_id)
        for kind in ("mousePressed", "mouseReleased"):
            self.page("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)

    def type_into(self, element_id, text):
        self.click(element_id)
        self.page("Input.insertText", text=text)

    def text_of(self, element_id):
        return self.evaluate("document.getElementById('%s').innerText" % element_id)

    def close(self):
        self.browser.kill()
        self.browser.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class FrontDeskPage(unittest.TestCase):
    def download_the_register_file(self, browser):
        """The three guests so far; the licence lacks its second surname, so the desk takes it out."""
        downloads = pathlib.Path(browser.profile) / "downloads"
        downloads.mkdir()
        browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=str(downloads))
        self.assertEqual(browser.evaluate("document.getElementById('huespedes').children.length"), 3)
        browser.type_into("codigoEstablecimiento", "0000000042")
        browser.type_into("referencia", "R-2026/7")
        browser.evaluate("""(() => {
            const poner = (id, valor) => { document.getElementById(id).value = valor; };
            poner('fechaContrato', '2026-12-24'); poner('fechaEntrada', '2026-12-24T16:00:00');
            poner('fechaSalida', '2026-12-27T11:00:00');
            for (const grupo of document.getElementById('huespedes').children) {
                const campo = (nombre, valor) => { grupo.querySelector('[name=' + nombre + ']').value = valor; };
                campo('direccion', 'C/ Mayor 12'); campo('codigoMunicipio', '28092');
                campo('codigoPostal', '28936'); campo('telefono', '600000000');
            }
        })()""")
        self.assertEqual(browser.evaluate("document.getElementById('numPersonas').value"), "3")
        browser.click("descargar")
        self.assertTrue(browser.wait_for("document.getElementById('errorParte').textContent"
                                         ".startsWith('No se generó el parte: ')"))
        self.assertIn("apellido2", browser.text_of("errorParte"))
        licence = [s for s, d in self.documents.items() if d["traveller"]["kind"] == "driving licence"][0]
        browser.click("quitar%d" % licence)
        self.assertEqual(browser.evaluate("document.getElementById('numPersonas').value"), "2")
        browser.click("descargar")
        self.assertTrue(bridge.wait_until(lambda: (downloads / "parte-viajeros.xml").exists(), 15))
        xml = (downloads / "parte-viajeros.xml").read_text(encoding="utf-8")
        check = subprocess.run(["xmllint", "--noout", "--schema", str(SCHEMA), str(downloads / "parte-viajeros.xml")],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stderr)
        self.assertEqual(xml.count("<persona>"), 2)
        self.assertIn("<numeroDocumento>00000000T</numeroDocumento>", xml)
        self.assertEqual(browser.text_of("errorParte"), "")

    def reload_the_stay(self, browser):
        """The two guests left come back after a reload, the typed data not; one the bridge lost is named."""
        guests = [int(browser.evaluate("document.getElementById('huespedes').children[%d].dataset.secuencia" % n))
                  for n in range(2)]
        self.assertEqual(browser.evaluate("Object.keys(localStorage).sort()"),
                         ["quorvin.bridge.token", "quorvin.establecimiento"])
        run = bridge.get_json("/v1/status")[1]["run"]
        self.assertEqual(json.loads(browser.evaluate("sessionStorage.getItem('quorvin.estancia')")),
                         {"puente": run, "huespedes": guests, "visto": guests[1]})
        # The desk's typed data would be lost: leaving asks first.
        self.assertEqual(browser.reload(), "beforeunload")
        self.assertTrue(browser.wait_for("document.getElementById('conexion').className === 'activa'"))
        self.assertTrue(browser.wait_for("document.getElementById('huespedes').children.length === 2"))
        self.assertEqual([int(browser.evaluate("document.getElementById('huespedes').children[%d].dataset.secuencia"
                                               % n)) for n in range(2)], guests)
        self.assertEqual(browser.evaluate("document.querySelector('#h%d [name=direccion]').value" % guests[0]), "")
        self.assertTrue(browser.evaluate("document.getElementById('avisoEstancia').hidden"))
        self.assertTrue(browser.wait_for("document.getElementById('datos').innerText.includes('JUAN CARLOS')"))
        self.assertTrue(browser.evaluate("document.getElementById('clave').hidden"))
        # An earlier guest shown again, with its own face.
        browser.click("ver%d" % guests[0])
        number = self.documents[guests[0]]["traveller"]["numeroDocumento"]
        self.assertTrue(browser.wait_for("document.getElementById('datos').innerText.includes('%s')" % number))
        self.assertTrue(browser.wait_for("!document.getElementById('cara').hidden"
                                         " && document.getElementById('cara').naturalWidth > 0"))

        # The bridge no longer keeps the first guest.
        self.assertEqual(bridge.request("DELETE", "/v1/documents/%d" % guests[0])[0], 200)
        self.assertEqual(browser.reload(), "beforeunload")
        self.assertTrue(browser.wait_for("document.getElementById('conexion').className === 'activa'"))
        self.assertTrue(browser.wait_for("!document.getElementById('avisoEstancia').hidden"))
        self.assertEqual(browser.text_of("avisoEstancia"), "El puente ya no guarda al huésped 1.º de la estancia"
                         " (por orden de escaneo): vuelva a escanear su documento.")
        self.assertEqual(browser.evaluate("[...document.getElementById('huespedes').children]"
                                          ".map((grupo) => Number(grupo.dataset.secuencia))"), guests[1:])

        # A bridge started again numbers other guests alike: the stay is lost, and the current
        # document, which then came while the page was away, joins it. (Chromium asks only a
        # page the clerk has used.)
        browser.click("ver%d" % guests[1])
        browser.evaluate("sessionStorage.setItem('quorvin.estancia', JSON.stringify(Object.assign("
                         "JSON.parse(sessionStorage.getItem('quorvin.estancia')), {puente: 'an earlier run'})))")
        self.assertEqual(browser.reload(), "beforeunload")
        self.assertTrue(browser.wait_for("document.getElementById('conexion').className === 'activa'"))
        self.assertTrue(browser.wait_for("!document.getElementById('avisoEstancia').hidden"))
        self.assertIn("ya no guarda al huésped 1.º de la estancia", browser.text_of("avisoEstancia"))
        self.assertEqual(json.loads(browser.evaluate("sessionStorage.getItem('quorvin.estancia')")),
                         {"puente": run, "huespedes": guests[1:], "visto": guests[1]})

    def test_the_page_shows_documents_as_they_arrive_and_scans_with_its_button(self):
        browser = DevTools()
        try:
            browser.page("Emulation.setDeviceMetricsOverride", width=1100, height=720, deviceScaleFactor=1,
                         mobile=False)
            browser.page("Page.navigate", url=bridge.base + "/")
            # The key first: a wrong one is refused, the right one kept by the browser.
            self.assertTrue(browser.wait_for("!document.getElementById('clave').hidden"))
            self.assertEqual(browser.evaluate("document.documentElement.lang"), "es")
            browser.type_into("token", "0" * 64)
            browser.click("guardarClave")
            self.assertTrue(browser.wait_for("document.getElementById('motivoClave').textContent"
                                             " === 'La clave guardada no es la de este puente.'"))
            browser.type_into("token", bridge.token)
            browser.click("guardarClave")
            self.assertTrue(browser.wait_for("document.getElementById('conexion').className === 'activa'"))
            self.assertTrue(browser.evaluate("document.getElementById('clave').hidden"))
            self.assertIn("Sin documento todavía", browser.evaluate("document.getElementById('aviso').textContent"))

            # A passport by scanner button 2 while the page is open.
            bridge.tray("es_passport")
            bridge.press(2)
            self.assertTrue(browser.wait_for("document.getElementById('aviso').textContent"
                                             " === 'Documento recibido del escáner.'"))
            self.assertTrue(browser.wait_for("!document.getElementById('cara').hidden"
                                             " && document.getElementById('cara').naturalWidth > 0"))
            passport = browser.text_of("datos")
            status, current = bridge.get_json("/v1/record")
            self.documents = {current["sequence"]: current}
            self.assertIn("Número de pasaporte\t" + current["traveller"]["numeroDocumento"], passport)
            self.assertIn("Fecha de nacimiento\t20/05/1975", passport)

            # A licence: its given names are in another slot, its problems shown in Spanish.
            bridge.tray("es_licence")
            bridge.press(3)
            self.assertTrue(browser.wait_for("document.getElementById('datos').innerText.includes('Permiso de conducir')"))
            licence = browser.text_of("datos")
            self.assertIn("Nombre\tMARÍA", licence)
            self.assertIn("Clase del permiso\tB", licence)
            status, current = bridge.get_json("/v1/record")
            self.documents[current["sequence"]] = current
            problems = [p["text"] for p in current["problems"]]
            self.assertEqual(browser.evaluate("!document.getElementById('revision').hidden"), bool(problems))
            if problems:
                self.assertEqual(browser.text_of("problemas").splitlines(), problems)

            # The Scan button opens the scan window; the clerk scans the card.
            bridge.tray("es_id_front")
            browser.click("escanear")
            self.assertTrue(browser.wait_for("document.getElementById('aviso').textContent"
                                             " === 'Documento escaneado.'", 60))
            card = browser.text_of("datos")
            for line in ["Documento\tDNI (NIF)", "NIF\t00000000T", "Número de soporte\tBAZ123456",
                         "Nombre\tJUAN CARLOS", "Segundo apellido\tLÓPEZ", "Sexo\tHombre", "Mayor de edad\tSí"]:
                self.assertIn(line, card)
            self.assertTrue(browser.evaluate("document.getElementById('revision').hidden"))
            self.assertTrue(browser.wait_for("document.getElementById('firma').naturalWidth > 0"))

            self.download_the_register_file(browser)

            # The whole page: the document and, below it, the register's form.
            height = browser.evaluate("document.documentElement.scrollHeight")
            shot = browser.page("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                                clip={"x": 0, "y": 0, "width": 1100, "height": height, "scale": 1})["data"]
            screenshot.parent.mkdir(parents=True, exist_ok=True)
            screenshot.write_bytes(base64.b64decode(shot))
            print("screenshot:", screenshot)

            self.reload_the_stay(browser)
            # "Terminado": the guest's images leave the desk's computer.
            sequence = bridge.get_json("/v1/record")[1]["sequence"]
            files = list(bridge.image_folder().glob("bridge-%d?.*" % sequence))
            self.assertTrue(files)
            browser.click("terminado")
            self.assertTrue(browser.wait_for("document.getElementById('aviso').textContent"
                                             " === 'Imágenes del huésped borradas del puesto.'"))
            self.assertFalse([f for f in files if f.exists()])
            self.assertTrue(browser.evaluate("document.getElementById('cara').hidden"))
            self.assertEqual(browser.evaluate("document.getElementById('huespedes').children.length"), 0)
            # Done with the stay: nothing to ask, and no guest comes back.
            self.assertIsNone(browser.reload())
            self.assertTrue(browser.wait_for("document.getElementById('conexion').className === 'activa'"))
            self.assertEqual(browser.evaluate("document.getElementById('huespedes').children.length"), 0)
            self.assertIn('"huespedes":[]', browser.evaluate("sessionStorage.getItem('quorvin.estancia')"))
        finally:
            browser.close()


if __name__ == "__main__":
    bridge = Bridge(sys.argv[1], "page")
    screenshot = pathlib.Path(sys.argv.pop(2) if len(sys.argv) > 2 else bridge.source.parent / "bridge-page.png").resolve()
    run_tests(bridge, sys.modules[__name__])
