# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""One job of a GitHub workflow, run here as GitHub's runner runs a job
that names a `container:`, in Debian's image made from Debian's archive.
What it replays, and how, is in docs/testing.md ("CI: the forge's own job,
replayed"); an action it cannot replay, or any if:, fails the job.

Usage: forge_job.py [--ref REF] WORKFLOW JOB...
"""

import argparse
import contextlib
import itertools
import os
import pathlib
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import yaml

RUNNER_UID = 1001
REPO_NAME = "tavrindole"
WORKSPACE = f"/__w/{REPO_NAME}/{REPO_NAME}"
HOME = "/github/home"
# Each shell as GitHub's runner starts it, with the step's script after.
SHELLS = {"sh": ["sh", "-e"], "bash": ["bash", "--noprofile", "--norc", "-eo", "pipefail"]}
# Debian's docker.io, whatever else is on PATH.
DOCKER, DOCKERD = "/usr/bin/docker", "/usr/sbin/dockerd"
CODENAMES = {"12": "bookworm", "13": "trixie"}


def say(message):
    print(f"forge-job: {message}", file=sys.stderr, flush=True)


def refuse(what):
    raise SystemExit(f"forge-job: {what} cannot be replayed")


def docker(*args, check=True):
    """Whether docker ARGS, run quietly, succeeded; with check, its failure ends the replay."""
    result = subprocess.run([DOCKER, *args], text=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    if check and result.returncode != 0:
        raise SystemExit(f"forge-job: docker {args[0]} failed: {result.stderr.strip()}")
    return result.returncode == 0


@contextlib.contextmanager
def docker_daemon():
    """Docker's daemon: the one running, or one started here and stopped on leaving."""
    if docker("info", check=False):
        yield
        return
    say("starting Docker's daemon")
    deadline = time.monotonic() + 60
    with tempfile.TemporaryFile("w+") as log:
        process = subprocess.Popen([DOCKERD], stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            while not docker("info", check=False):
                if process.poll() is not None or time.monotonic() > deadline:
                    log.seek(0)
                    raise SystemExit(f"forge-job: Docker's daemon did not start:\n{log.read()}")
                time.sleep(0.2)
            yield
        finally:
            process.terminate()
            process.wait(60)


def make_image(image):
    """A local image for `debian:N` (or a codename), built from Debian's
    archive on the first use, as the machine's apt sources reach it
    (debian_root, scripts/lib/debian-root.sh)."""
    name, _, tag = image.partition(":")
    if name != "debian":
        raise SystemExit(f"forge-job: only Debian's images can be made here, not {image}")
    suite = CODENAMES.get(tag.split(".")[0], tag or "stable")
    local = f"tavrindole-forge/debian:{suite}"
    if docker("image", "inspect", local, check=False):
        return local
    say(f"making {image} ({suite}, minbase) from Debian's archive")
    with tempfile.TemporaryDirectory() as folder:
        build = subprocess.Popen(["bash", "-c", '. scripts/lib/packages.sh && . scripts/lib/debian-root.sh && debian_root "$@"',
                                  "debian_root", suite, "-", folder, "--variant=minbase",
                                  "--format=tar"], stdout=subprocess.PIPE)
        subprocess.run([DOCKER, "import", "-", local], stdin=build.stdout, check=True,
                       stdout=subprocess.DEVNULL)
        if build.wait() != 0:
            docker("image", "rm", local, check=False)
            raise SystemExit("forge-job: mmdebstrap could not make the image")
    return local


def registry_args():
    """docker create's arguments for reaching the registries as this machine
    does: Debian's (its apt sources, in the image) and npm's, through its CA
    bundle. (The job's network resolves their hosts through Docker's DNS,
    which asks this machine's resolver.)"""
    args = []
    bundles = (os.environ.get("NODE_EXTRA_CA_CERTS"), "/etc/ssl/certs/ca-certificates.crt")
    ca = next((path for path in bundles if path and os.path.isfile(path)), None)
    if ca:
        args += [f"--volume={ca}:/__forge/ca-certificates.crt:ro",
                 "--env=NODE_EXTRA_CA_CERTS=/__forge/ca-certificates.crt"]
    if shutil.which("npm"):
        npm = subprocess.run(["npm", "config", "get", "registry"], capture_output=True,
                             text=True).stdout.strip()
        if npm:
            args.append(f"--env=npm_config_registry={npm}")
    return args


class Job:
    """One job (for one value of its matrix), refused before it starts for
    what the replay cannot run, and run in a container of its own."""

    def __init__(self, workflow, name, job, ref, artifacts):
        self.name, self.ref, self.artifacts = name, ref, artifacts
        self.tag = ref.startswith("refs/tags/")
        self.ref_name = ref.rsplit("/", 1)[-1]  # the branch or the tag
        self.steps = job.get("steps", [])
        self.github_only = str((workflow.get("env") or {}).get("FORGE_JOB_GITHUB_ONLY", "")).split()
        # No workflow has an if:; one is evaluated here only once one needs it.
        if "if" in job:
            refuse(f"the if: of the job {name} ({job['if']})")
        container = job.get("container")
        if isinstance(container, str):
            container = {"image": container}
        if (not isinstance(container, dict) or set(container) - {"image", "options"}
                or "defaults" in job or "defaults" in workflow):
            raise SystemExit(f"forge-job: the job {name} must name its container's image, and "
                             "at most its options, with no defaults:, to be replayed")
        for number, step in enumerate(self.steps, 1):
            if "if" in step:
                refuse(f"the if: of step {number} ({step['if']})")
            if unknown := set(step) - {"name", "id", "run", "uses", "with", "shell", "env"}:
                refuse(f"{', '.join(sorted(unknown))} of step {number}")
            if step.get("shell", "sh") not in SHELLS:
                refuse(f"the shell of step {number}")
        # The options go to docker create, as GitHub's runner passes them.
        self.image, self.options = container["image"], shlex.split(container.get("options", ""))
        self.source, self.sha = subprocess.run(["git", "rev-parse", "--show-toplevel", "HEAD"],
                                               check=True, capture_output=True,
                                               text=True).stdout.splitlines()
        # What the workflows read of what GitHub's runner sets for every step
        # (a variable none reads is set once one does), then the workflow's env
        # and the job's.
        self.env = {"GITHUB_WORKSPACE": WORKSPACE, "GITHUB_REF_NAME": self.ref_name,
                    **(workflow.get("env") or {}), **(job.get("env") or {})}
        self.deadline = time.monotonic() + 60 * float(job.get("timeout-minutes", 360))

    def run(self):
        """Each step in order, in the job's container; with no if:, a failed
        step ends the job. The container and the folders the runner mounts
        into it are removed on leaving."""
        with contextlib.ExitStack() as cleanup:
            self.dir = tempfile.mkdtemp(prefix="forge-job-")
            cleanup.callback(shutil.rmtree, self.dir, ignore_errors=True)
            self.id = os.path.basename(self.dir)
            for folder in ("w", f"w/{REPO_NAME}/{REPO_NAME}", "w/_temp", "home", "t"):
                os.makedirs(os.path.join(self.dir, folder), exist_ok=True)
                os.chown(os.path.join(self.dir, folder), RUNNER_UID, RUNNER_UID)
            image = make_image(self.image)
            cleanup.callback(docker, "network", "rm", self.id, check=False)
            docker("network", "create", self.id)
            cleanup.callback(docker, "rm", "--force", self.id, check=False)
            docker("create", f"--name={self.id}", f"--workdir={WORKSPACE}", f"--network={self.id}",
                   f"--env=HOME={HOME}", "--env=GITHUB_ACTIONS=true", "--env=CI=true",
                   f"--volume={self.dir}/w:/__w", f"--volume={self.dir}/home:{HOME}",
                   f"--volume={self.dir}/t:/__t", f"--volume={self.source}:/__forge/source:ro",
                   *registry_args(), *self.options, "--entrypoint=tail", image, "-f", "/dev/null")
            docker("start", self.id)
            say(f"job {self.name} in a container of {self.image} ({image})")
            for number, step in enumerate(self.steps, 1):
                title = step.get("name") or step.get("uses") or step["run"].splitlines()[0]
                print(f"\n::: step {number}: {title}", flush=True)
                status = self.step(step)
                if status != 0:
                    say(f"step {number} ({title}) failed: exit status {status}")
                    return status
            say(f"every step of the job {self.name} passed")
            return 0

    def step(self, step):
        """Runs one step as GitHub's runner runs it; returns its status."""
        if "run" in step:
            if "${{" in step["run"]:
                refuse("expressions (${{ }}) in a run: step")
            return self.exec(step, step["run"])
        uses = step.get("uses", "")
        action = uses.split("@")[0]
        if action == "actions/checkout":
            return self.checkout(step)
        if action in ("actions/upload-artifact", "actions/download-artifact"):
            return self.artifact(action.split("/")[1].split("-")[0], step.get("with") or {})
        if action in self.github_only:
            say(f"skipped {uses}: the workflow marks it as running only on GitHub")
            return 0
        say(f"{uses} cannot be replayed here, and the workflow does not mark it as GitHub's only")
        return 1

    def exec(self, step, script):
        """Runs script in the container as a run: step runs, under its shell
        and with its env, its output shown as it comes; returns its status."""
        name = f"{len(os.listdir(os.path.join(self.dir, 'w', '_temp')))}.sh"
        pathlib.Path(self.dir, "w", "_temp", name).write_text(script)
        env = {**self.env, **(step.get("env") or {})}
        try:
            return subprocess.run([DOCKER, "exec", f"--workdir={WORKSPACE}",
                                   *(f"--env={k}={v}" for k, v in env.items()), self.id,
                                   *SHELLS[step.get("shell", "sh")], f"/__w/_temp/{name}"],
                                  timeout=max(1, self.deadline - time.monotonic())).returncode
        except subprocess.TimeoutExpired:
            say("the job's timeout-minutes ran out")
            return 124

    def checkout(self, step):
        """actions/checkout: the commit fetched by root into the runner's
        workspace, shallow, and checked out on its branch (or at its tag)."""
        local = self.ref if self.tag else f"refs/remotes/origin/{self.ref_name}"
        branch = "" if self.tag else f"-B {self.ref_name} "
        return self.exec(step, "export GIT_CONFIG_GLOBAL=/__w/_temp/checkout.gitconfig\n"
                               "git config --global --add safe.directory '*'\n"
                               "git init -q .\n"
                               "git remote add origin file:///__forge/source\n"
                               f"git fetch -q --no-tags --depth=1 origin +{self.sha}:{local}\n"
                               f"git checkout -q --force {branch}{local}\n"
                               'rm -f "$GIT_CONFIG_GLOBAL"\n')

    def artifact(self, way, options):
        """Copies the folder at path into the replay's artifact of
        that name (upload), or the artifact's files into path (download)."""
        name, path = options.get("name", "artifact"), options.get("path", ".")
        stored = os.path.join(self.artifacts, name)
        here = os.path.join(self.dir, "w", REPO_NAME, REPO_NAME, path)
        source, target = (here, stored) if way == "upload" else (stored, here)
        if not os.path.isdir(source):  # a folder is what the workflows upload
            say(f"{way}-artifact: no folder {source}")
            return 1
        shutil.copytree(source, target, dirs_exist_ok=True)
        say(f"{way}ed artifact {name}: {', '.join(sorted(os.listdir(stored)))}")
        return 0


def matrix_jobs(workflow, name):
    """The job NAME once for each of its matrix's values (each combination,
    where the matrix has several names), as (title, job)."""
    jobs = workflow.get("jobs", {})
    if name not in jobs:
        raise SystemExit(f"forge-job: the workflow has no job {name} (it has {', '.join(jobs)})")
    matrix = (jobs[name].get("strategy") or {}).get("matrix") or {}
    text = yaml.safe_dump(jobs[name], sort_keys=False)
    for combination in itertools.product(*matrix.values()):
        values = dict(zip(matrix, combination))
        job = re.sub(r"\$\{\{\s*matrix\.([\w-]+)\s*\}\}",
                     lambda found: str(values.get(found[1], found[0])), text)
        suffix = f" ({', '.join(map(str, combination))})" if values else ""
        yield name + suffix, yaml.safe_load(job)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ref", help="the ref the job runs for (default: this branch), "
                        "such as refs/tags/v1.0.0")
    parser.add_argument("workflow")
    parser.add_argument("jobs", nargs="+")
    options = parser.parse_args()
    ref = options.ref or "refs/heads/" + subprocess.run(
        ["git", "branch", "--show-current"], capture_output=True, text=True).stdout.strip()
    started = time.monotonic()
    # Stopped from outside, it still removes the container and what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    workflow = yaml.safe_load(pathlib.Path(options.workflow).read_text())
    with docker_daemon(), tempfile.TemporaryDirectory(prefix="forge-artifacts-") as artifacts:
        for name in options.jobs:
            for title, job in matrix_jobs(workflow, name):
                job_started = time.monotonic()
                status = Job(workflow, title, job, ref, artifacts).run()
                say(f"job {title}: {time.monotonic() - job_started:.0f} s")
                if status != 0:
                    return status
    say(f"{time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
