"""The servers that a test executable meets, started once for all its tests as the setup of a
CTest fixture and stopped as its cleanup.

A fixture script describes its servers and calls main(); its command line is

    SCRIPT start STATE_DIR [ARGUMENTS...]    start the servers, write STATE_DIR/environment
    SCRIPT stop STATE_DIR                    stop them

"start" leaves a supervisor process behind that owns the servers. It writes one NAME=VALUE line
per server (the variable that names its port) to STATE_DIR/environment once every server
listens, and stops the servers on "stop", or by itself when the process that ran "start" (CTest)
has gone, so that an interrupted run leaves nothing behind. Each server's output goes to
STATE_DIR/<its variable, in lower case>.log, where it stays after the stop.
"""

import dataclasses
import os
import re
import shutil
import signal
import subprocess
import sys
import time

STARTUP_SECONDS = 60
STOP_SECONDS = 10


@dataclasses.dataclass
class Server:
    variable: str  # the environment variable that names the server's port
    command: list
    port_line: str = r"^listening on (\d+)$"  # the output line that tells the port


def program(path):
    """The path of a server program, which must exist: the Windows build's tests meet the
    servers of the native build."""
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"no server program at {path} (build the native preset first)")
    return path


def _alive(pid):
    """Whether the process runs (a zombie does not)."""
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return True


def _supervisor_of(state):
    """The pid of the supervisor still running for this state folder, or None."""
    try:
        with open(os.path.join(state, "supervisor.pid")) as file:
            pid = int(file.read())
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            arguments = file.read().split(b"\0")
    except (OSError, ValueError):
        return None
    if b"supervise" not in arguments or os.fsencode(state) not in arguments:
        return None
    return pid if _alive(pid) else None


def _stop(state):
    pid = _supervisor_of(state)
    if pid is not None:
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + STOP_SECONDS
        while _alive(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        if _alive(pid):
            os.killpg(pid, signal.SIGKILL)
    _remove(state, "supervisor.pid")
    _remove(state, "environment")


def _remove(state, name):
    try:
        os.remove(os.path.join(state, name))
    except FileNotFoundError:
        pass


def _show_logs(state):
    for name in sorted(os.listdir(state)):
        if name.endswith(".log"):
            with open(os.path.join(state, name), errors="replace") as log:
                print(f"--- {name}\n{log.read()}", file=sys.stderr)


def _start(script, state, arguments):
    _stop(state)
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(state)
    with open(os.path.join(state, "supervisor.log"), "wb") as log:
        supervisor = subprocess.Popen(
            [sys.executable, script, "supervise", state, str(os.getppid()), *arguments],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)
    with open(os.path.join(state, "supervisor.pid"), "w") as file:
        file.write(str(supervisor.pid))
    environment = os.path.join(state, "environment")
    deadline = time.monotonic() + STARTUP_SECONDS
    while not os.path.exists(environment):
        if supervisor.poll() is not None or time.monotonic() > deadline:
            _stop(state)
            _show_logs(state)
            return 1
        time.sleep(0.05)
    with open(environment) as file:
        print(file.read(), end="")
    return 0


def _wait_for_port(server, process, log_path):
    pattern = re.compile(server.port_line, re.MULTILINE)
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        with open(log_path, errors="replace") as log:
            found = pattern.search(log.read())
        if found:
            return found.group(1)
        if process.poll() is not None:
            break
        time.sleep(0.02)
    raise RuntimeError(f"{server.variable}: the server did not start: {server.command}")


def _supervise(describe, state, watched, arguments):
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    work = os.path.join(state, "work")
    os.makedirs(work)
    environment = {}
    processes = []
    try:
        for server in describe(work, arguments, environment):
            log_path = os.path.join(state, server.variable.lower() + ".log")
            with open(log_path, "wb") as log:
                process = subprocess.Popen(server.command, stdin=subprocess.DEVNULL, stdout=log,
                                           stderr=subprocess.STDOUT)
            processes.append(process)
            environment[server.variable] = _wait_for_port(server, process, log_path)
        lines = "".join(f"{name}={value}\n" for name, value in environment.items())
        with open(os.path.join(state, "environment.new"), "w") as file:
            file.write(lines)
        os.rename(os.path.join(state, "environment.new"), os.path.join(state, "environment"))
        while not stopping and _alive(watched):
            time.sleep(0.5)
    finally:
        _remove(state, "environment")
        for process in processes:
            process.terminate()
        deadline = time.monotonic() + STOP_SECONDS
        for process in processes:
            try:
                process.wait(max(0.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


def main(describe):
    """Runs the command line for the servers that describe(work, arguments, environment) yields,
    one after the other: each is started and its port put into environment before the next is
    asked for. describe may add further entries to environment; work is a folder of its own."""
    command, state, *rest = sys.argv[1:]
    state = os.path.abspath(state)
    if command == "start":
        sys.exit(_start(os.path.abspath(sys.argv[0]), state, rest))
    if command == "stop":
        _stop(state)
    elif command == "supervise":
        _supervise(describe, state, int(rest[0]), rest[1:])
    else:
        sys.exit(f"unknown command {command}: start or stop")
