"""Encrypted connections of the whole program: build/zirc in tmux against a private ngircd that
also listens with TLS on loopback, with certificates of an authority the test makes. The
client reaches the server as "localhost", which the hosts file maps to 127.0.0.1, so no name
server is asked; the authority reaches the client through SSL_CERT_FILE."""

import os
import subprocess
import unittest

from e2e_harness import (Client, IrcServer, Peer, free_loopback_port, make_home, remove_home,
                         wait_until, write_params)

BINARY = os.environ.get("ZIRC_BINARY", "")
BANNER = "Zendrel IRC 1.00 Rev A for Zendrel TCP"


def hosts_file_maps_localhost():
    try:
        with open("/etc/hosts") as f:
            for line in f:
                words = line.split("#", 1)[0].split()
                if words and words[0] == "127.0.0.1" and "localhost" in words[1:]:
                    return True
    except OSError:
        pass
    return False


def openssl(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_certificates(folder, server_name):
    """A test authority and a server certificate it signs for `server_name`; returns the paths
    of the authority's certificate, the server's certificate and the server's key."""
    ca_key, ca_crt = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.crt")
    key, csr, crt = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.crt"))
    ext = os.path.join(folder, "server.ext")
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    openssl("req", "-x509", *curve, "-keyout", ca_key, "-out", ca_crt, "-days", "2",
            "-subj", "/CN=Zendrel e2e test CA")
    openssl("req", *curve, "-keyout", key, "-out", csr, "-subj", "/CN=" + server_name)
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:%s\nextendedKeyUsage=serverAuth\n" % server_name)
    openssl("x509", "-req", "-in", csr, "-CA", ca_crt, "-CAkey", ca_key, "-CAcreateserial",
            "-out", crt, "-days", "2", "-extfile", ext)
    return ca_crt, crt, key


class TlsIrcServer(IrcServer):
    """The harness's server with a TLS port beside its plain one (the peer stays plain)."""

    def __init__(self, folder, cert, key):
        super().__init__(folder)
        self.cert, self.key = cert, key
        self.tls_port = None

    def start(self):
        self.tls_port = free_loopback_port()
        return super().start()

    def _config(self):
        return super()._config() + "\n".join([
            "[SSL]",
            "CertFile = " + self.cert,
            "KeyFile = " + self.key,
            "Ports = %d" % self.tls_port,
            "",
        ])

    @property
    def tls_address(self):
        return "localhost:+%d" % self.tls_port


class TlsClientTest(unittest.TestCase):
    nick = "annie"

    def setUp(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "ZIRC_BINARY is not an executable")
        self.assertTrue(hosts_file_maps_localhost(),
                        "/etc/hosts must map localhost to 127.0.0.1 (no name server is used)")
        self.home = make_home()
        self.addCleanup(remove_home, self.home)
        self.client = None
        self.peers = []

    def tearDown(self):
        for p in self.peers:
            p.close()
        if self.client:
            self.client.stop()

    def start(self, certificate_name, environment=()):
        ca, cert, key = make_certificates(self.home, certificate_name)
        self.server = TlsIrcServer(self.home, cert, key).start()
        self.addCleanup(self.server.stop)
        write_params(self.home, "ann", "Ann Smith", self.nick, self.server.tls_address)
        env = ["SSL_CERT_FILE=" + ca] + list(environment)
        self.client = Client("/usr/bin/env", self.home, args=env + [BINARY]).start()
        self.client.wait_for_text(BANNER)
        self.client.keys("Enter")
        self.client.wait_gone(BANNER)
        return self.client

    def peer(self, nick):
        p = Peer(self.server, nick)
        self.peers.append(p)
        return p

    def logged_in(self, observer):
        """Waits until the server knows the client's nick."""
        def ask():
            observer.send("WHOIS " + self.nick)
            try:
                return observer.expect(r" (311|401) ", timeout=1).group(1) == "311"
            except AssertionError:
                return False
        wait_until(ask, "the client's login")

    def test_verified_connection_logs_in_joins_and_receives_a_message(self):
        c = self.start("localhost")
        bob = self.peer("bob")
        # The client's only way in is the TLS port, which speaks nothing but TLS.
        self.logged_in(bob)
        bob.send("JOIN " + IrcServer.CHANNEL)
        bob.expect(" 366 ")
        c.keys("F3")
        c.wait_for_text("Enter channel to join")
        c.type(IrcServer.CHANNEL)
        c.keys("Enter")
        c.wait_for_text(IrcServer.CHANNEL + " - " + IrcServer.TOPIC)
        bob.expect(r"JOIN :?" + IrcServer.CHANNEL)
        bob.send("PRIVMSG %s :hello over tls" % IrcServer.CHANNEL)
        c.wait_for_text("(bob) hello over tls")
        c.type("and back")
        c.keys("Enter")
        bob.expect(r":annie!\S+ PRIVMSG %s :and back" % IrcServer.CHANNEL)

    def test_a_certificate_for_another_name_is_refused_with_the_reason(self):
        c = self.start("wronghost")
        c.wait_for_text("TLS: certificate verification failed for localhost: hostname")
        c.wait_for_text("mismatch")
        bob = self.peer("bob")
        bob.send("WHOIS " + self.nick)
        bob.expect(" 401 ")  # the client never logged in
        c.keys("M-x")
        self.assertEqual(c.exit_status(), 0)

    def test_the_environment_variable_lets_a_mismatched_certificate_through(self):
        self.start("wronghost", environment=["ZIRC_TLS_NOVERIFY=1"])
        self.logged_in(self.peer("bob"))


if __name__ == "__main__":
    unittest.main()
