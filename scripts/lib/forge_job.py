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
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

import yaml

RUNNER_UID = 1001
REPO_NAME = "tavrindole"
WORKSPACE = f"/__w/{REPO_NAME}/{REPO_NAME}"
HOME = "/github/home"
SHELLS = {"sh": "sh -e {0}", "bash": "bash --noprofile --norc -eo pipefail {0}"}
# Debian's docker.io, whatever else is on PATH.
DOCKER, DOCKERD = "/usr/bin/docker", "/usr/sbin/dockerd"
CODENAMES = {"12": "bookworm", "13": "trixie"}


def say(message):
    print(f"forge-job: {message}", file=sys.stderr, flush=True)


def docker(*args, check=True):
    result = subprocess.run([DOCKER, *args], check=False, text=True,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    if check and result.returncode != 0:
        raise SystemExit(f"forge-job: docker {args[0]} failed: {result.stderr.strip()}")
    return result


@contextlib.contextmanager
def docker_daemon():
    """Docker's daemon: the one running, or one started here and stopped on leaving."""
    if docker("info", check=False).returncode == 0:
        yield
        return
    say("starting Docker's daemon")
    deadline = time.monotonic() + 60
    with tempfile.TemporaryFile("w+") as log:
        process = subprocess.Popen([DOCKERD], stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            while docker("info", check=False).returncode != 0:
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
    if docker("image", "inspect", local, check=False).returncode == 0:
        return local
    say(f"making {image} ({suite}, minbase) from Debian's archive")
    with tempfile.TemporaryDirectory() as folder:
        build = subprocess.Popen(["bash", "-c", '. scripts/lib/packages.sh && . scripts/lib/debian-root.sh && debian_root "$@"',
                                  "debian_root", suite, "-", folder, "--variant=minbase",
                                  "--format=tar"], stdout=subprocess.PIPE)
        subprocess.run([DOCKER, "import", "-", local], stdin=build.stdout, check=True,
                       stdout=subprocess.DEVNULL)
        failed = build.wait() != 0
    if failed:
        docker("image", "rm", local, check=False)
        raise SystemExit("forge-job: mmdebstrap could not make the image")
    return local


def registry_hosts(npm):
    """--add-host for each host the registries (Debian's, and npm's at NPM)
    are reached at, as this machine resolves it."""
    sites = subprocess.run(["apt-get", "indextargets", "--no-release-info", "--format", "$(SITE)"],
                           check=True, capture_output=True, text=True).stdout.split()
    hosts = {urllib.parse.urlparse(url).hostname for url in [*sites, npm]}
    args = []
    for host in sorted(filter(None, hosts)):
        found = subprocess.run(["getent", "ahostsv4", host], capture_output=True, text=True)
        if found.returncode == 0 and found.stdout.split():
            args.append(f"--add-host={host}:{found.stdout.split()[0]}")
    return args


def npm_registry():
    if not shutil.which("npm"):
        return ""
    return subprocess.run(["npm", "config", "get", "registry"], capture_output=True,
                          text=True).stdout.strip()


def ca_bundle():
    for path in (os.environ.get("NODE_EXTRA_CA_CERTS", ""), "/etc/ssl/certs/ca-certificates.crt"):
        if path and os.path.isfile(path):
            return path
    return None


class Job:
    """The job's container and the folders the runner mounts into it, all
    removed on leaving."""

    def __init__(self, workflow, name, job, ref, artifacts):
        self.workflow, self.name, self.job, self.ref = workflow, name, job, ref
        self.ref_name = ref.rsplit("/", 1)[-1]  # the branch or the tag
        self.artifacts = artifacts
        container = self.job.get("container")
        if isinstance(container, str):
            container = {"image": container}
        if (not isinstance(container, dict) or set(container) - {"image", "options"}
                or "defaults" in self.job or "defaults" in workflow):
            raise SystemExit(f"forge-job: the job {name} must name its container's image, and "
                             "at most its options, with no defaults:, to be replayed")
        # The options go to docker create, as GitHub's runner passes them.
        self.image, self.options = container["image"], shlex.split(container.get("options", ""))
        self.source, self.sha = subprocess.run(["git", "rev-parse", "--show-toplevel", "HEAD"],
                                               check=True, capture_output=True,
                                               text=True).stdout.splitlines()
        self.deadline = time.monotonic() + 60 * float(self.job.get("timeout-minutes", 360))
        for number, step in enumerate(self.job.get("steps", []), 1):
            if "if" in step:  # no workflow has one; evaluated here only once one needs it
                raise SystemExit(f"forge-job: the if: of step {number} ({step['if']}) "
                                 "cannot be replayed")
            if unknown := set(step) - {"name", "id", "run", "uses", "with", "shell", "env"}:
                raise SystemExit(f"forge-job: {', '.join(sorted(unknown))} of step {number} "
                                 "cannot be replayed")
            if step.get("shell", "sh") not in SHELLS:
                raise SystemExit(f"forge-job: the shell of step {number} cannot be replayed")

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="forge-job-")
        self.id = os.path.basename(self.dir).lower().replace("_", "-")
        for folder in ("w", f"w/{REPO_NAME}/{REPO_NAME}", "w/_temp", "home", "t"):
            os.makedirs(os.path.join(self.dir, folder), exist_ok=True)
            os.chown(os.path.join(self.dir, folder), RUNNER_UID, RUNNER_UID)
        image = make_image(self.image)
        docker("network", "create", self.id)
        ca, registry = ca_bundle(), npm_registry()
        mounts = [f"--volume={self.dir}/w:/__w", f"--volume={self.dir}/home:{HOME}",
                  f"--volume={self.dir}/t:/__t", f"--volume={self.source}:/__forge/source:ro"]
        if ca:
            mounts += [f"--volume={ca}:/__forge/ca-certificates.crt:ro",
                       "--env=NODE_EXTRA_CA_CERTS=/__forge/ca-certificates.crt"]
        env = [f"--env=npm_config_registry={registry}"] if registry else []
        docker("create", f"--name={self.id}", f"--workdir={WORKSPACE}", f"--network={self.id}",
               f"--env=HOME={HOME}", "--env=GITHUB_ACTIONS=true", "--env=CI=true",
               *mounts, *env, *registry_hosts(registry), *self.options, "--entrypoint=tail",
               image, "-f", "/dev/null")
        docker("start", self.id)
        say(f"job {self.name} in a container of {self.image} ({image})")
        return self

    def __exit__(self, *exc):
        docker("rm", "--force", self.id, check=False)
        docker("network", "rm", self.id, check=False)
        shutil.rmtree(self.dir, ignore_errors=True)

    def environment(self, step):
        env = {"GITHUB_WORKSPACE": WORKSPACE, "GITHUB_REF": self.ref,
               "GITHUB_REF_NAME": self.ref_name, "GITHUB_SHA": self.sha,
               "GITHUB_REF_TYPE": "tag" if self.ref.startswith("refs/tags/") else "branch",
               "GITHUB_JOB": self.name.split()[0], "GITHUB_REPOSITORY": f"{REPO_NAME}/{REPO_NAME}",
               "RUNNER_OS": "Linux", "RUNNER_TEMP": "/__w/_temp"}
        for scope in (self.workflow, self.job, step):
            env.update({k: str(v) for k, v in (scope.get("env") or {}).items()})
        return env

    def exec(self, step, script):
        """Runs script in the container as a run: step runs, its output shown
        as it comes; returns its status."""
        if "${{" in script:
            raise SystemExit("forge-job: expressions (${{ }}) in a run: step cannot be replayed")
        name = f"{len(os.listdir(os.path.join(self.dir, 'w', '_temp')))}.sh"
        with open(os.path.join(self.dir, "w", "_temp", name), "w") as f:
            f.write(script)
        command = shlex.split(SHELLS[step.get("shell", "sh")].replace("{0}", f"/__w/_temp/{name}"))
        env = [f"--env={k}={v}" for k, v in self.environment(step).items()]
        try:
            return subprocess.run([DOCKER, "exec", f"--workdir={WORKSPACE}", *env, self.id,
                                   *command], timeout=max(1, self.deadline - time.monotonic())
                                  ).returncode
        except subprocess.TimeoutExpired:
            say("the job's timeout-minutes ran out")
            return 124

    def checkout(self, step):
        """actions/checkout: the commit fetched by root into the runner's
        workspace, shallow, and checked out on its branch (or at its tag)."""
        tag = self.ref.startswith("refs/tags/")
        local = self.ref if tag else f"refs/remotes/origin/{self.ref_name}"
        checkout = (f"git checkout -q --force {local}" if tag
                    else f"git checkout -q --force -B {self.ref_name} {local}")
        script = (f"export GIT_CONFIG_GLOBAL=/__w/_temp/checkout.gitconfig\n"
                  f"git config --global --add safe.directory '*'\n"
                  f"git init -q .\n"
                  f"git remote add origin file:///__forge/source\n"
                  f"git fetch -q --no-tags --depth=1 origin +{self.sha}:{local}\n"
                  f"{checkout}\n"
                  f"rm -f \"$GIT_CONFIG_GLOBAL\"\n")
        return self.exec(step, script)

    def artifact(self, way, options):
        """Copies the folder at path into the replay's artifact of
        that name (upload), or the artifact's files into path (download)."""
        name, path = options.get("name", "artifact"), options.get("path", ".")
        stored = os.path.join(self.artifacts, name)
        here = os.path.join(self.dir, "w", REPO_NAME, REPO_NAME, path)
        if way == "upload":
            if not os.path.isdir(here):  # a folder is what the workflows upload
                say(f"upload-artifact: no folder at {path}")
                return 1
            shutil.copytree(here, stored, dirs_exist_ok=True)
        else:
            if not os.path.isdir(stored):
                say(f"download-artifact: no artifact {name} in this replay")
                return 1
            shutil.copytree(stored, here, dirs_exist_ok=True)
        say(f"{way}ed artifact {name}: {', '.join(sorted(os.listdir(stored)))}")
        return 0

    def run_step(self, number, step):
        uses = step.get("uses", "")
        if "run" in step:
            return self.exec(step, step["run"])
        action = uses.split("@")[0]
        if action == "actions/checkout":
            return self.checkout(step)
        if action in ("actions/upload-artifact", "actions/download-artifact"):
            return self.artifact(action.split("/")[1].split("-")[0], step.get("with") or {})
        if action in str((self.workflow.get("env") or {}).get("FORGE_JOB_GITHUB_ONLY", "")).split():
            say(f"skipped {uses}: the workflow marks it as running only on GitHub")
            return 0
        say(f"{uses} cannot be replayed here, and the workflow does not mark it as GitHub's only")
        return 1

    def run(self):
        """Each step in order; with no if:, a failed step ends the job."""
        for number, step in enumerate(self.job.get("steps", []), 1):
            title = step.get("name") or step.get("uses") or step["run"].splitlines()[0]
            print(f"\n::: step {number}: {title}", flush=True)
            status = self.run_step(number, step)
            if status != 0:
                say(f"step {number} ({title}) failed: exit status {status}")
                return status
        say(f"every step of the job {self.name} passed")
        return 0


def matrix_jobs(workflow, name):
    """The job NAME once for each of its matrix's values (each combination,
    where the matrix has several names), as (title, job)."""
    jobs = workflow.get("jobs", {})
    if name not in jobs:
        raise SystemExit(f"forge-job: the workflow has no job {name} (it has {', '.join(jobs)})")
    matrix = (jobs[name].get("strategy") or {}).get("matrix") or {}
    for combination in itertools.product(*matrix.values()):
        values = dict(zip(matrix, combination))
        text = yaml.safe_dump(jobs[name], sort_keys=False)
        for key, value in values.items():
            text = re.sub(r"\$\{\{\s*matrix\.%s\s*\}\}" % re.escape(key), str(value), text)
        suffix = f" ({', '.join(map(str, values.values()))})" if values else ""
        yield name + suffix, yaml.safe_load(text)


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
    with open(options.workflow) as f:
        workflow = yaml.safe_load(f)
    with docker_daemon(), tempfile.TemporaryDirectory(prefix="forge-artifacts-") as artifacts:
        for name in options.jobs:
            for title, definition in matrix_jobs(workflow, name):
                job_started = time.monotonic()
                with Job(workflow, title, definition, ref, artifacts) as job:
                    status = job.run()
                say(f"job {title}: {time.monotonic() - job_started:.0f} s")
                if status != 0:
                    return status
    say(f"{time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
