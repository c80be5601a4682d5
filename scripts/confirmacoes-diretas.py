#!/usr/bin/env python3
"""Keeps the transactions' direct confirmations where they are known.

A user action runs inside one unit of work that the data layer (src/data) and the document kit
(src/documento) open and confirm. A call of commit(), commitRetaining(), rollback() or
rollbackRetaining() anywhere else confirms or undoes part of an action on its own. Such a call
stays only when it is named: the line above it is a comment

    // Confirmação própria: <why this service must commit on its own>

(failed logins, an audit row, the image store's own database...). The calls not named yet are
listed, per file with their count, in scripts/confirmacoes-diretas.txt: a ceiling that the code
may go under, never over. A file's commit() (QSaveFile) is no transaction and is not counted.

    scripts/confirmacoes-diretas.py            # the calls not named, then the named ones with
                                               # their reasons
    scripts/confirmacoes-diretas.py --check    # exit 1 when a file has more calls not named than
                                               # listed, or a name stands above no call
    scripts/confirmacoes-diretas.py --write    # rewrites the list from the code as it stands
"""

import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(REPO, 'src')
LISTA = os.path.join(REPO, 'scripts', 'confirmacoes-diretas.txt')
# The floors that own the transactions.
DONOS = ('data', 'documento')

CHAMADA = re.compile(r'(\w+)?\s*(?:\.|->)\s*(commit|commitRetaining|rollback|rollbackRetaining)\s*\(\s*\)')
COMENTARIO = re.compile(r'//.*$')
NOME = re.compile(r'^\s*//\s*Confirmação própria:\s*(.*?)\s*$')
# Files written through QSaveFile: their commit() replaces the file on disk.
ARQUIVO = re.compile(r'\bQSaveFile\s*[*&]?\s*(\w+)')


class Chamada:
    def __init__(self, caminho, numero, nome, motivo):
        self.caminho = caminho
        self.numero = numero
        self.nome = nome
        self.motivo = motivo  # None when the call is not named


def arquivos():
    for raiz, pastas, nomes in os.walk(SRC):
        pastas.sort()
        if os.path.relpath(raiz, SRC).split(os.sep)[0] in DONOS:
            continue
        for nome in sorted(nomes):
            if nome.endswith(('.cpp', '.h')):
                yield os.path.join(raiz, nome)


def le(caminho):
    """The file's calls, and the names that stand above no call."""
    with open(caminho, encoding='utf-8') as f:
        linhas = f.read().split('\n')
    chave = os.path.relpath(caminho, REPO)
    salvos = set(ARQUIVO.findall('\n'.join(COMENTARIO.sub('', l) for l in linhas)))
    achadas, soltos = [], []
    for i, linha in enumerate(linhas):
        nome = NOME.match(linha)
        codigo = COMENTARIO.sub('', linha)
        encontradas = [m for m in CHAMADA.finditer(codigo) if m.group(1) not in salvos]
        if nome:
            seguinte = COMENTARIO.sub('', linhas[i + 1]) if i + 1 < len(linhas) else ''
            if not nome.group(1) or not any(m.group(1) not in salvos for m in CHAMADA.finditer(seguinte)):
                soltos.append(f'{chave}:{i + 1}: a "Confirmação própria" comment must give its reason on '
                              'the line right above the call it names')
        acima = NOME.match(linhas[i - 1]) if i > 0 else None
        motivo = acima.group(1) if acima and acima.group(1) else None
        for m in encontradas:
            achadas.append(Chamada(chave, i + 1, m.group(2), motivo))
    return achadas, soltos


def chamadas():
    todas, soltos = [], []
    for caminho in arquivos():
        a, s = le(caminho)
        todas += a
        soltos += s
    return todas, soltos


def por_arquivo(lista_de_chamadas):
    r = {}
    for c in lista_de_chamadas:
        r.setdefault(c.caminho, []).append(c)
    return r


def lista():
    permitidas = {}
    with open(LISTA, encoding='utf-8') as f:
        for linha in f:
            linha = linha.split('#', 1)[0].strip()
            if linha:
                caminho, quantas = linha.rsplit(None, 1)
                permitidas[caminho] = int(quantas)
    return permitidas


def main():
    todas, soltos = chamadas()
    sem_nome = por_arquivo(c for c in todas if c.motivo is None)
    nomeadas = [c for c in todas if c.motivo is not None]
    if '--write' in sys.argv:
        with open(LISTA, 'w', encoding='utf-8') as f:
            f.write('# Direct transaction confirmations outside src/data and src/documento that are not named\n'
                    '# ("// Confirmação própria: why" on the line above), per file: a ceiling.\n'
                    '# Checked by scripts/confirmacoes-diretas.py --check: lower a count when a call goes.\n')
            for caminho in sorted(sem_nome):
                f.write(f'{caminho} {len(sem_nome[caminho])}\n')
        return 0
    if '--check' not in sys.argv:
        for caminho in sorted(sem_nome):
            for c in sem_nome[caminho]:
                print(f'{c.caminho}:{c.numero}: {c.nome}()')
        print(f'{sum(len(v) for v in sem_nome.values())} calls not named in {len(sem_nome)} files')
        if nomeadas:
            print()
            print('Named (Confirmação própria):')
            for c in nomeadas:
                print(f'{c.caminho}:{c.numero}: {c.nome}(): {c.motivo}')
            print(f'{len(nomeadas)} named calls')
        for s in soltos:
            print(s)
        return 0
    permitidas = lista()
    erros = list(soltos)
    avisos = []
    for caminho in sorted(set(sem_nome) | set(permitidas)):
        tem = len(sem_nome.get(caminho, []))
        pode = permitidas.get(caminho, 0)
        if tem > pode:
            linhas = ', '.join(str(c.numero) for c in sem_nome[caminho])
            erros.append(f'{caminho}: {tem} direct confirmations not named, {pode} listed (lines {linhas}); '
                         'run the action inside the unit of work of the data layer or the kit, or, where the '
                         'service must commit on its own, say why on the line above: '
                         '"// Confirmação própria: ..."')
        elif tem < pode:
            avisos.append(f'{caminho}: {tem} direct confirmations not named, {pode} listed: the count in '
                          'scripts/confirmacoes-diretas.txt may be lowered')
    for a in avisos:
        print(a)
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == '__main__':
    sys.exit(main())
