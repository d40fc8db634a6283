"""Locates the builder's inputs (Debian packages and pinned npm packages) and
checks that the installed versions are the pinned ones.

Every input is listed once, in inputs.txt beside this file. npm packages are
looked for in a node_modules folder: $PELLIX_DATA_INPUTS/npm/node_modules if
the variable is set, else build/data-inputs/npm/node_modules under the
repository root (where fetch-inputs puts them).
"""

import json
import os
import subprocess
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO_ROOT = HERE.parent.parent
INPUTS_FILE = HERE / "inputs.txt"


class MissingInput(Exception):
    """An input is absent or has another version than the pinned one."""


@dataclass(frozen=True)
class Input:
    kind: str  # "deb" or "npm"
    name: str
    version: str
    licence: str


def read_inputs(path=INPUTS_FILE):
    inputs = []
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split(None, 3)
        if len(fields) != 4 or fields[0] not in ("deb", "npm"):
            raise ValueError(f"{path.name}: malformed input line: {line!r}")
        inputs.append(Input(*fields))
    return inputs


def inputs_folder():
    env = os.environ.get("PELLIX_DATA_INPUTS")
    return Path(env) if env else REPO_ROOT / "build" / "data-inputs"


def node_modules():
    return inputs_folder() / "npm" / "node_modules"


def install_hint(item):
    if item.kind == "deb":
        return f"apt-get install {item.name}={item.version}  (or run tools/data/fetch-inputs)"
    return f"run tools/data/fetch-inputs (npm install {item.name}@{item.version})"


def installed_version(item):
    if item.kind == "deb":
        try:
            out = subprocess.run(
                ["dpkg-query", "-W", "-f", "${Status}\t${Version}", item.name],
                capture_output=True,
                text=True,
                check=False,
            )
        except FileNotFoundError:
            return None
        status, _, version = out.stdout.partition("\t")
        return version if out.returncode == 0 and status.endswith(" installed") else None
    manifest = node_modules() / item.name / "package.json"
    try:
        return json.loads(manifest.read_text(encoding="utf-8")).get("version")
    except (OSError, ValueError):
        return None


def verify(inputs, allow_other_versions=False):
    """Raises MissingInput naming the first input that is absent (or, unless
    allowed, installed at another version)."""
    for item in inputs:
        version = installed_version(item)
        if version is None:
            raise MissingInput(f"missing input: {item.kind} package {item.name} {item.version}\n"
                               f"  install it with: {install_hint(item)}")
        if version != item.version and not allow_other_versions:
            raise MissingInput(
                f"input {item.kind} package {item.name} is at version {version}, "
                f"pinned {item.version}\n"
                f"  install the pinned version ({install_hint(item)}), "
                f"or pass --allow-other-versions to build anyway (output may differ)")


def deb_file(package, suffix):
    """The installed file of a Debian package whose path ends with suffix."""
    try:
        out = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True,
                             check=False)
    except FileNotFoundError:
        out = None
    if out is not None and out.returncode == 0:
        for line in out.stdout.splitlines():
            if line.endswith(suffix) and Path(line).is_file():
                return Path(line)
    raise MissingInput(f"missing input file *{suffix} of Debian package {package}\n"
                       f"  install it with: apt-get install {package}")


def npm_file(package, relative):
    path = node_modules() / package / relative
    if not path.is_file():
        raise MissingInput(f"missing input file {relative} of npm package {package} "
                           f"(looked in {node_modules()})\n"
                           f"  run tools/data/fetch-inputs")
    return path
