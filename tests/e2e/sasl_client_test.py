"""Logins of the whole program: build/zirc in tmux against a scripted server on loopback that
speaks CAP and SASL (ngircd has no SASL), with the password files, client certificate and
server password that zirc.conf names. TLS cases reach the server as "localhost", which the hosts
file maps to 127.0.0.1, so no name server is asked."""

import base64
import hashlib
import os
import subprocess
import unittest

from e2e_harness import Client, make_home, remove_home, write_params
from sasl_server import LoginServer
from tls_client_test import hosts_file_maps_localhost, make_certificates, openssl

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"
PASSWORD = b"c0rrect horse"
SERVER_PASSWORD = b"annie/net:b0uncer"


def make_client_certificate(folder, ca_crt, ca_key):
    """A client certificate signed by the test authority; returns its path, its key's path and
    its SHA-256 fingerprint."""
    key, csr, crt = (os.path.join(folder, n) for n in ("client.key", "client.csr", "client.crt"))
    ext = os.path.join(folder, "client.ext")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", key, "-out", csr, "-subj", "/CN=annie")
    with open(ext, "w") as f:
        f.write("extendedKeyUsage=clientAuth\n")
    openssl("x509", "-req", "-in", csr, "-CA", ca_crt, "-CAkey", ca_key, "-CAcreateserial",
            "-out", crt, "-days", "2", "-extfile", ext)
    der = subprocess.run(["openssl", "x509", "-in", crt, "-outform", "DER"], check=True,
                         stdout=subprocess.PIPE).stdout
    return crt, key, hashlib.sha256(der).hexdigest()


class SaslClientTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.folder = os.path.join(self.home, "config", "zirc")
        os.makedirs(self.folder)
        self.client = None
        self.server = None

    def tearDown(self):
        if self.client:
            self.client.stop()
        if self.server:
            self.server.close()

    def secret(self, name, data, mode=0o600):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data + b"\n")
        os.chmod(path, mode)
        return path

    def start(self, settings, tls=None, environment=(), host="127.0.0.1"):
        self.server = LoginServer(tls)
        with open(os.path.join(self.folder, "zirc.conf"), "w") as f:
            f.write("\n".join(settings) + "\n")
        write_params(self.home, "ann", "Ann Smith", "annie", self.server.address(host))
        args = list(environment) + [BINARY]
        self.client = Client("/usr/bin/env", self.home, args=args).start()
        self.client.wait_for_text(BANNER)
        self.client.keys("Enter")
        self.server.accept()
        return self.server

    def negotiate(self, offered=b"sasl=PLAIN,EXTERNAL"):
        """Answers CAP LS with a list of two lines; returns what the client asked for."""
        s = self.server
        s.expect(rb"^CAP LS 302$")
        s.send_lines(b":srv CAP * LS * :multi-prefix echo-message server-time",
                     b":srv CAP * LS :away-notify " + offered)
        wanted = s.expect(rb"^CAP REQ :(.*)$").group(1)
        s.send_lines(b":srv CAP annie ACK :" + wanted)
        return wanted

    def welcome(self):
        self.server.expect(rb"^CAP END$")
        self.server.send_lines(b":srv 001 annie :Welcome to the login server")
        self.client.wait_for_text("Welcome to the login server")

    def assert_no_secret_on_screen(self):
        screen = self.client.screen()
        for secret in (PASSWORD, SERVER_PASSWORD):
            self.assertNotIn(secret.decode(), screen)

    def test_plain_logs_in_with_the_password_from_its_file(self):
        self.secret("sasl.pw", PASSWORD)
        s = self.start(["sasl.mechanism = plain", "sasl.account = annie",
                        "sasl.password_file = sasl.pw"])
        self.assertEqual(self.negotiate(), b"multi-prefix away-notify sasl")
        s.expect(rb"^AUTHENTICATE PLAIN$")
        s.send_lines(b"AUTHENTICATE +")
        payload = s.expect(rb"^AUTHENTICATE (\S+)$").group(1)
        self.assertEqual(base64.b64decode(payload), b"annie\0annie\0" + PASSWORD)
        s.send_lines(b":srv 900 annie annie!ann@h annie :You are now logged in as annie",
                     b":srv 903 annie :SASL authentication successful")
        self.welcome()
        self.client.wait_for_text("SASL login succeeded")
        self.client.wait_for_text("Logged in as annie")
        self.assert_no_secret_on_screen()

    def test_the_server_password_goes_first_and_a_failed_login_goes_on(self):
        self.secret("server.pw", SERVER_PASSWORD)
        self.secret("sasl.pw", PASSWORD)
        s = self.start(["server.password_file = server.pw", "sasl.mechanism = plain",
                        "sasl.account = annie", "sasl.password_file = sasl.pw"])
        s.expect(rb"^NICK annie$")
        self.assertEqual(s.received, [b"CAP LS 302", b"PASS :" + SERVER_PASSWORD,
                                      b"USER ann 1 1 :Ann Smith", b"NICK annie"])
        s.send_lines(b":srv CAP * LS :sasl")
        s.expect(rb"^CAP REQ :sasl$")
        s.send_lines(b":srv CAP annie ACK :sasl")
        s.expect(rb"^AUTHENTICATE PLAIN$")
        s.send_lines(b"AUTHENTICATE +")
        s.expect(rb"^AUTHENTICATE \S+$")
        s.send_lines(b":srv 904 annie :SASL authentication failed")
        self.welcome()
        self.client.wait_for_text("SASL login failed: SASL authentication failed (904)")
        self.client.wait_for_text("Logging in without SASL")
        self.assert_no_secret_on_screen()

    def test_a_failed_login_ends_the_connection_when_sasl_is_required(self):
        self.secret("sasl.pw", PASSWORD)
        s = self.start(["sasl.mechanism = plain", "sasl.account = annie",
                        "sasl.password_file = sasl.pw", "sasl.required = on"])
        self.negotiate()
        s.expect(rb"^AUTHENTICATE PLAIN$")
        s.send_lines(b"AUTHENTICATE +")
        s.expect(rb"^AUTHENTICATE \S+$")
        s.send_lines(b":srv 904 annie :SASL authentication failed")
        s.expect(rb"^QUIT :SASL login failed$")
        self.assertNotIn(b"CAP END", s.received)
        self.client.wait_for_text("sasl.required is on")

    def test_a_password_file_others_can_read_is_refused(self):
        self.secret("sasl.pw", PASSWORD, mode=0o644)
        s = self.start(["sasl.mechanism = plain", "sasl.account = annie",
                        "sasl.password_file = sasl.pw"])
        self.negotiate()
        s.expect(rb"^CAP END$")
        self.assertFalse([l for l in s.received if l.startswith(b"AUTHENTICATE")])
        self.client.wait_for_text("password file refused")
        self.client.wait_for_text("chmod 600")
        self.assert_no_secret_on_screen()

    def start_external(self, key_mode):
        self.assertTrue(hosts_file_maps_localhost(),
                        "/etc/hosts must map localhost to 127.0.0.1 (no name server is used)")
        ca, cert, key = make_certificates(self.home, "localhost")
        client_crt, client_key, fingerprint = make_client_certificate(
            self.home, ca, os.path.join(self.home, "ca.key"))
        os.chmod(client_key, key_mode)
        self.start(["sasl.mechanism = external", "sasl.cert_file = " + client_crt,
                    "sasl.key_file = " + client_key],
                   tls=(cert, key, ca), environment=["SSL_CERT_FILE=" + ca], host="localhost")
        return fingerprint

    def test_external_shows_the_client_certificate_over_tls(self):
        fingerprint = self.start_external(0o600)
        s = self.server
        self.assertEqual(s.client_certificate_sha256(), fingerprint)
        self.assertEqual(self.negotiate(), b"multi-prefix away-notify sasl")
        s.expect(rb"^AUTHENTICATE EXTERNAL$")
        s.send_lines(b"AUTHENTICATE +")
        s.expect(rb"^AUTHENTICATE \+$")
        s.send_lines(b":srv 900 annie annie!ann@h annie :You are now logged in as annie",
                     b":srv 903 annie :SASL authentication successful")
        self.welcome()
        self.client.wait_for_text("SASL login succeeded")

    def test_a_key_others_can_read_is_not_shown_and_the_login_goes_on(self):
        self.start_external(0o644)
        s = self.server
        self.assertIsNone(s.client_certificate_sha256())
        # Told before the login's own lines push it up the window.
        self.client.wait_for_text("Client certificate not used")
        self.negotiate()
        s.expect(rb"^AUTHENTICATE EXTERNAL$")
        s.send_lines(b":srv 904 annie :SASL authentication failed")
        self.welcome()
        self.client.wait_for_text("Logging in without SASL")


if __name__ == "__main__":
    unittest.main()
