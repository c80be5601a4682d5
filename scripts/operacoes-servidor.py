#!/usr/bin/env python3
"""Runs docs/operations.md as written, on a bare folder of this machine.

"A server instance of one's own": the commands of its code blocks, with a temporary folder for
/srv/zelvaro, a free port for 3051, the loopback for the network address and a password of its
own; the systemd unit is run as systemd would (its user, its environment, its bound log
folder, in a mount namespace of its own). The instance must then listen, take the program's
databases from zelvaro-db, run as the firebird user and write its own log.

"A database login with less than SYSDBA's rights": the grant block, as written, on every
database zelvaro-db made (patrim in dialect 1 among them); the login it grants then reads a
table of each.

Usage: scripts/operacoes-servidor.py --zelvaro-db build-test/tools/zelvaro-db
Needs root (chown, runuser, unshare), firebird3.0-server and isql-fb; without root it says so
and exits 77 (skipped).
"""

import argparse
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

REPO = pathlib.Path(__file__).resolve().parent.parent
DOC = REPO / "docs" / "operations.md"
PULA = 77


def blocos(texto, titulo):
    """The fenced code blocks of the section that begins with `titulo`: (language, text)."""
    inicio = texto.index(titulo)
    fim = texto.find("\n#", inicio + len(titulo))
    secao = texto[inicio:fim if fim >= 0 else len(texto)]
    saida, aberto, recuo = [], None, 0
    for linha in secao.split("\n"):
        if linha.strip().startswith("```"):
            if aberto is None:
                aberto = [linha.strip()[3:], []]
                recuo = linha.index("`")
            else:
                saida.append((aberto[0], "\n".join(aberto[1]) + "\n"))
                aberto = None
            continue
        if aberto is not None:
            tira = len(linha) - len(linha.lstrip(" "))
            aberto[1].append(linha[min(tira, recuo):])
    return saida


def porta_livre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ouve(porta):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", porta)) == 0


def falha(texto):
    print("operacoes-servidor: " + texto, file=sys.stderr)
    sys.exit(1)


def roda(comando, entrada=None, env=None):
    r = subprocess.run(["/bin/bash", "-ec", comando], input=entrada, capture_output=True, text=True, env=env,
                       timeout=300)
    if r.returncode != 0:
        falha(f"`{comando.strip()}` failed ({r.returncode}):\n{r.stdout}{r.stderr}")
    return r.stdout


def isql(alvo, sql, usuario, senha, bail=True):
    env = dict(os.environ, ISC_USER=usuario, ISC_PASSWORD=senha)
    args = ["isql-fb", "-q"] + (["-b"] if bail else []) + [alvo]
    r = subprocess.run(args, input=sql + "\nQUIT;\n", capture_output=True, text=True, env=env, timeout=300)
    return r.returncode, r.stdout + r.stderr


def para_servidores(pasta_firebird):
    """Ends, by process id, the servers started on that configuration folder."""
    marca = b"FIREBIRD=" + pasta_firebird.encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if marca in f.read().split(b"\0"):
                    os.kill(int(pid), signal.SIGKILL)
        except OSError:
            pass


def instancia_propria(zelvaro_db, raiz):
    doc = DOC.read_text(encoding="utf-8")
    b = blocos(doc, "### A server instance of one's own")
    if [l for l, _ in b] != ["sh", "conf", "sh", "sql", "sh", "ini", "sh"]:
        falha(f"the section's code blocks are not mkdir, firebird.conf, isql-fb, its SQL, chown, the unit, "
              f"systemctl: {[l for l, _ in b]}")
    srv = os.path.join(raiz, "srv-zelvaro")
    porta = porta_livre()
    senha = "Senha123"

    def local(t):
        return (t.replace("/srv/zelvaro", srv).replace("3051", str(porta)).replace("192.168.0.10", "127.0.0.1")
                .replace("troque-esta", senha))

    os.chmod(raiz, 0o755)
    # 1. folders and configuration
    roda(local(b[0][1]))
    if "RemoteBindAddress" not in b[1][1]:
        falha("the example firebird.conf does not say where the server listens (RemoteBindAddress)")
    pathlib.Path(srv, "firebird", "firebird.conf").write_text(local(b[1][1]))
    # 2. the security database, the SQL typed into the command's isql-fb
    if "FIREBIRD_LOCK" not in b[2][1]:
        falha("step 2 does not give isql-fb the instance's lock folder (FIREBIRD_LOCK)")
    roda(local(b[2][1]), entrada=local(b[3][1]) + "QUIT;\n")
    if not os.path.exists(os.path.join(srv, "firebird", "security3.fdb")):
        falha("step 2 made no security database")
    # 3. handed to the server's user
    roda(local(b[4][1]))
    # 4. the unit, as systemd runs it
    usuario, ambiente, programa, ligacoes = None, [], None, []
    for linha in local(b[5][1]).splitlines():
        if "=" not in linha:
            continue
        chave, valor = (p.strip() for p in linha.split("=", 1))
        if chave == "User":
            usuario = valor
        elif chave == "Environment":
            ambiente.append(valor)
        elif chave == "ExecStart":
            programa = valor
        elif chave == "BindPaths":
            ligacoes.append(valor.split(":"))
    if not usuario or not programa:
        falha("the unit has no User or no ExecStart")
    if "systemctl enable --now zelvaro-firebird" not in b[6][1]:
        falha("no command starts the service")
    comando = "".join(f"mkdir -p '{d}' && mount --bind '{o}' '{d}' && " for o, d in ligacoes)
    comando += f"exec runuser -u {usuario} -- env {' '.join(ambiente)} {programa}"
    servico = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "/bin/bash", "-ec", comando],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        for _ in range(300):
            if servico.poll() is not None:
                falha("the server quit at start:\n" + servico.stdout.read())
            if ouve(porta):
                break
            time.sleep(0.1)
        else:
            falha(f"the server does not listen on {porta}")
        # 5. the databases on it, and a workstation's connection reads them
        alvo = f"127.0.0.1/{porta}:{srv}/dados"
        r = subprocess.run([zelvaro_db, "create", alvo, "--user", "SYSDBA", "--password", senha],
                           capture_output=True, text=True, timeout=600)
        if r.returncode != 0:
            falha("zelvaro-db create failed on the instance:\n" + r.stdout + r.stderr)
        codigo, saida = isql(f"{alvo}/zelva.fdb", "SELECT 'ESTOQUES=' || COUNT(*) FROM ESTOQUE;", "SYSDBA", senha)
        if codigo != 0 or "ESTOQUES=" not in saida:
            falha("zelva.fdb does not answer:\n" + saida)
        dono = pathlib.Path(srv, "dados", "zelva.fdb").owner()
        if dono != usuario:
            falha(f"zelva.fdb belongs to {dono}, not to the server's user {usuario}")
        if not os.path.exists(os.path.join(srv, "firebird", "log", "firebird3.0.log")):
            falha("the instance wrote no log of its own")
        print(f"operacoes-servidor: the instance of its own runs as {usuario} on {porta}, its log in its folder")
        direitos(alvo, senha)
    finally:
        servico.terminate()
        try:
            servico.wait(5)
        except subprocess.TimeoutExpired:
            servico.kill()
        para_servidores(os.path.join(srv, "firebird"))


def direitos(alvo, senha):
    doc = DOC.read_text(encoding="utf-8")
    b = blocos(doc, "### A database login with less than")
    if not b or "EXECUTE BLOCK" not in b[0][1]:
        falha("no grant block in the section")
    bloco = b[0][1]
    codigo, saida = isql(f"{alvo}/zelva.fdb", "CREATE USER ESTOQUE PASSWORD 'estoque1';\nCOMMIT;", "SYSDBA", senha)
    if codigo != 0:
        falha("cannot create the login ESTOQUE:\n" + saida)
    pasta = alvo.split(":", 1)[1]
    bancos = sorted(p.name for p in pathlib.Path(pasta).glob("*.fdb"))
    if len(bancos) < 6:
        falha(f"zelvaro-db made only {bancos}")
    for banco in bancos:
        codigo, saida = isql(f"{alvo}/{banco}", bloco, "SYSDBA", senha)
        if codigo != 0 or "Statement failed" in saida:
            falha(f"the grant block fails on {banco}:\n{saida}")
        codigo, saida = isql(f"{alvo}/{banco}",
                             "SELECT FIRST 1 'TABELA=' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1;",
                             "ESTOQUE", "estoque1")
        achou = re.search(r"TABELA=(\S+)", saida)
        if codigo != 0 or not achou:
            falha(f"the login ESTOQUE cannot list {banco}'s tables:\n{saida}")
        codigo, saida = isql(f"{alvo}/{banco}", f"SELECT COUNT(*) FROM {achou.group(1)};", "ESTOQUE", "estoque1")
        if codigo != 0:
            falha(f"the login ESTOQUE cannot read {achou.group(1)} of {banco}:\n{saida}")
        print(f"operacoes-servidor: grant block on {banco}: the login reads {achou.group(1)}")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--zelvaro-db", required=True)
    a = p.parse_args()
    if os.geteuid() != 0:
        print("operacoes-servidor: skipped: the documented steps are an administrator's (run as root)")
        return PULA
    for programa in ("isql-fb", "runuser", "unshare"):
        if not shutil.which(programa):
            print(f"operacoes-servidor: skipped: {programa} is not installed")
            return PULA
    if not os.path.exists("/usr/sbin/firebird"):
        print("operacoes-servidor: skipped: firebird3.0-server is not installed")
        return PULA
    with tempfile.TemporaryDirectory() as raiz:
        instancia_propria(os.path.abspath(a.zelvaro_db), raiz)
    print("operacoes-servidor: docs/operations.md runs as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
