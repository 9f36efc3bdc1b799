#!/usr/bin/env python3
"""Many sending sessions in a row in one program folder, against the stand-in
reached through a proxy that mixes faults into some sessions: a stalled
answer, a reset connection, a Content-Length larger than the body, a 64 MB
answer and a broken configuration answer. Every session must end within its
time, the configuration must survive, the program's memory must stay under
the ceiling, and its open files and threads must not grow from session to
session. Prints one line per session and the figures at the end; exit 1 when
a check failed.

    soak.py BUILD_FOLDER [SESSIONS]        (run by ./soak.sh)
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import threading
import time

SESSION_SECONDS = 600          # a session that takes longer has hung
MEMORY_CEILING_MB = 512        # peak resident memory of one session
GROWTH_ALLOWANCE = 4           # open files or threads a late session may have above an early one
FAULTS = ["none", "stall", "reset", "lying-length", "huge", "broken-config"]
ENGINES = 15
HUGE_BYTES = 64 << 20
STALL_SECONDS = 40
TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class FaultProxy:
    """Forwards each connection to the stand-in, except that in a faulty
    session one request gets the fault instead: the configuration's for a
    broken configuration, otherwise one engine's, a different one from one
    round of faults to the next."""

    def __init__(self, upstream_port):
        self.upstream_port = upstream_port
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.fault = "none"
        self.faulty_engine = 1
        self.engine_requests = 0
        self.injected = 0
        threading.Thread(target=self.accept_loop, daemon=True).start()

    def start_session(self, fault, faulty_engine):
        with self.lock:
            self.fault, self.faulty_engine, self.engine_requests = fault, faulty_engine, 0

    def accept_loop(self):
        while True:
            client, _ = self.listener.accept()
            threading.Thread(target=self.serve, args=(client,), daemon=True).start()

    def choose(self, head):
        path = (head.split(b" ") + [b"", b""])[1]
        # The maker site lives under /~zeph/; "/" is the connection check.
        engine = path != b"/" and not path.startswith(b"/~zeph/")
        with self.lock:
            self.engine_requests += engine
            if self.fault == "none":
                return "none"
            if self.fault == "broken-config":
                hit = path.endswith(b"Config.src")
            else:
                hit = engine and self.engine_requests == self.faulty_engine
            if hit:
                self.injected += 1
                return self.fault
            return "none"

    def serve(self, client):
        try:
            head = b""
            while b"\r\n\r\n" not in head:
                chunk = client.recv(4096)
                if not chunk:
                    return
                head += chunk
            fault = self.choose(head)
            if fault == "stall":
                time.sleep(STALL_SECONDS)
            elif fault == "reset":
                client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\0\0\0\0\0\0\0")
            elif fault == "huge":
                client.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % HUGE_BYTES)
                block = b"<P>big</P>\r\n" * 8192
                sent = 0
                while sent < HUGE_BYTES:
                    client.sendall(block[:HUGE_BYTES - sent])
                    sent += min(len(block), HUGE_BYTES - sent)
            elif fault == "broken-config":
                body = b"[SITE]\r\n99999\r\n\x00\xff\xfe[INFOS]\r\n-3\r\n" + b"/" * 300 + b"\r\n"
                client.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
            else:
                answer = self.forward(head)
                if fault == "lying-length":
                    answer = re.sub(rb"(?i)content-length: *(\d+)",
                                    lambda m: b"Content-Length: %d" % (int(m.group(1)) + 5000), answer, count=1)
                client.sendall(answer)
        except OSError:
            pass
        finally:
            client.close()

    def forward(self, head):
        with socket.create_connection(("127.0.0.1", self.upstream_port), timeout=30) as upstream:
            upstream.sendall(head)
            answer = b""
            while True:
                chunk = upstream.recv(65536)
                if not chunk:
                    break
                answer += chunk
        # The maker's files name the stand-in's own address: keep later requests on the proxy.
        head, separator, body = answer.partition(b"\r\n\r\n")
        ours = b"127.0.0.1:%d" % self.port
        body = body.replace(b"127.0.0.1:%d" % self.upstream_port, ours)
        head = re.sub(rb"(?i)content-length: *\d+", b"Content-Length: %d" % len(body), head, count=1)
        return head + separator + body


def process_figures(pid):
    """Open files and threads of a running process, or None once it is gone."""
    try:
        files = len(os.listdir("/proc/%d/fd" % pid))
        with open("/proc/%d/status" % pid) as status:
            threads = int(re.search(r"^Threads:\s+(\d+)", status.read(), re.M).group(1))
        return files, threads
    except (OSError, AttributeError):
        return None


def configuration_usable(home):
    for name in ("Config.src", "Config.bak"):
        try:
            with open(os.path.join(home, name), "rb") as file:
                text = file.read()
        except OSError:
            continue
        if b"[SITE]" in text and b"[SITEWEB]" in text:
            return True
    return False


def prepare_home(home, proxy_port):
    shutil.rmtree(home, ignore_errors=True)
    shutil.copytree(os.path.join(TOP, "program", "shipped"), home)
    shutil.copy(os.path.join(TOP, "program", "samples", "demo.vlx"), home)
    # Every server of the outside world is reached through the proxy.
    for name in ("servers.cfg", "Config.src", "Config.bak"):
        path = os.path.join(home, name)
        with open(path, "rb") as file:
            text = file.read()
        with open(path, "wb") as file:
            file.write(text.replace(b"127.0.0.1:18611", b"127.0.0.1:%d" % proxy_port))


def run_session(program, home, fault):
    started = time.monotonic()
    log = open(os.path.join(home, "..", "soak-session.log"), "ab")
    child = subprocess.Popen([program, "--send", os.path.join(home, "demo.vlx")], stdout=log, stderr=log)
    peak_files = peak_threads = 0
    status = None
    while status is None:
        figures = process_figures(child.pid)
        if figures:
            peak_files, peak_threads = max(peak_files, figures[0]), max(peak_threads, figures[1])
        if time.monotonic() - started > SESSION_SECONDS:
            child.kill()
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid == 0:
            status = None
            time.sleep(0.05)
    log.close()
    return {
        "fault": fault,
        "seconds": time.monotonic() - started,
        "code": os.waitstatus_to_exitcode(status),
        "memory_mb": usage.ru_maxrss / 1024,
        "files": peak_files,
        "threads": peak_threads,
        "configured": configuration_usable(home),
    }


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    sessions = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    work = os.path.join(build, "soak")
    home = os.path.join(work, "home")
    os.makedirs(work, exist_ok=True)
    standin = subprocess.Popen([os.path.join(build, "tools", "servers", "vorlix-standin"), "--root",
                                os.path.join(TOP, "tools", "servers", "maker"), "--lifetime", "86400"],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    line = standin.stdout.readline().decode()
    match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
    if not match:
        print("soak: the stand-in did not start:", line)
        return 1
    proxy = FaultProxy(int(match.group(1)))
    prepare_home(home, proxy.port)
    os.environ["VORLIX_HOME"] = home
    os.environ["WINLAYER_TRANSCRIPT"] = ""
    program = os.path.join(build, "program", "VorlixDemo")
    standin_before = process_figures(standin.pid)
    results, failures = [], []
    try:
        for index in range(sessions):
            fault = FAULTS[index % len(FAULTS)]
            proxy.start_session(fault, 1 + (index // len(FAULTS)) % ENGINES)
            result = run_session(program, home, fault)
            results.append(result)
            problems = []
            if result["seconds"] >= SESSION_SECONDS:
                problems.append("did not end")
            if result["code"] < 0:
                problems.append("killed by signal %d" % -result["code"])
            if not result["configured"]:
                problems.append("configuration lost")
            if result["memory_mb"] > MEMORY_CEILING_MB:
                problems.append("memory above the ceiling")
            if problems:
                failures.append((index + 1, problems))
            print("soak: session %3d %-13s exit %d  %6.1f s  %6.1f MB  %3d files  %3d threads  %s" % (
                index + 1, fault, result["code"], result["seconds"], result["memory_mb"], result["files"],
                result["threads"], "; ".join(problems) or "ok"), flush=True)
        standin_after = process_figures(standin.pid)
    finally:
        standin.terminate()
        standin.wait()
    # Growth: the busiest of the last sessions against the busiest of the first.
    window = max(1, len(results) // 5)
    for key in ("files", "threads"):
        early = max(r[key] for r in results[:window])
        late = max(r[key] for r in results[-window:])
        if late > early + GROWTH_ALLOWANCE:
            failures.append(("all", ["%s grew from %d to %d" % (key, early, late)]))
    print("soak: %d sessions, %d faults injected; slowest %.1f s, mean %.1f s; peak memory %.1f MB (ceiling %d MB);"
          " peak open files %d, peak threads %d; exit codes %s" % (
              len(results), proxy.injected, max(r["seconds"] for r in results),
              sum(r["seconds"] for r in results) / len(results), max(r["memory_mb"] for r in results),
              MEMORY_CEILING_MB, max(r["files"] for r in results), max(r["threads"] for r in results),
              sorted({r["code"] for r in results})))
    print("soak: stand-in open files and threads before %s, after %s" % (standin_before, standin_after))
    for index, problems in failures:
        print("soak: FAILED session %s: %s" % (index, "; ".join(problems)))
    print("soak: %s" % ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
