#!/usr/bin/env python3
"""Keeps the transactions' direct confirmations where they are known.

A user action runs inside one unit of work that the data layer (src/data) and the document kit
(src/documento) open and confirm. A call of commit(), commitRetaining(), rollback() or
rollbackRetaining() anywhere else confirms or undoes part of an action on its own; the ones the
program still has are listed, per file with their count, in scripts/confirmacoes-diretas.txt.

    scripts/confirmacoes-diretas.py            # the calls, file by file, with their lines
    scripts/confirmacoes-diretas.py --check    # exit 1 when a file has more calls than listed
                                               # (or fewer: the list is lowered with the code)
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

CHAMADA = re.compile(r'(?:\.|->)(commit|commitRetaining|rollback|rollbackRetaining)\s*\(\s*\)')
COMENTARIO = re.compile(r'//.*$')


def chamadas():
    achadas = {}
    for raiz, pastas, arquivos in os.walk(SRC):
        pastas.sort()
        rel = os.path.relpath(raiz, SRC).split(os.sep)[0]
        if rel in DONOS:
            continue
        for nome in sorted(arquivos):
            if not nome.endswith(('.cpp', '.h')):
                continue
            caminho = os.path.join(raiz, nome)
            with open(caminho, encoding='utf-8') as f:
                for numero, linha in enumerate(f, 1):
                    for m in CHAMADA.finditer(COMENTARIO.sub('', linha)):
                        chave = os.path.relpath(caminho, REPO)
                        achadas.setdefault(chave, []).append((numero, m.group(1)))
    return achadas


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
    achadas = chamadas()
    if '--write' in sys.argv:
        with open(LISTA, 'w', encoding='utf-8') as f:
            f.write('# Direct transaction confirmations outside src/data and src/documento, per file.\n'
                    '# Checked by scripts/confirmacoes-diretas.py --check: lower a count when a call goes.\n')
            for caminho in sorted(achadas):
                f.write(f'{caminho} {len(achadas[caminho])}\n')
        return 0
    if '--check' not in sys.argv:
        for caminho in sorted(achadas):
            for numero, nome in achadas[caminho]:
                print(f'{caminho}:{numero}: {nome}()')
        print(f'{sum(len(v) for v in achadas.values())} calls in {len(achadas)} files')
        return 0
    permitidas = lista()
    erros = []
    for caminho in sorted(set(achadas) | set(permitidas)):
        tem = len(achadas.get(caminho, []))
        pode = permitidas.get(caminho, 0)
        if tem > pode:
            linhas = ', '.join(str(n) for n, _ in achadas[caminho])
            erros.append(f'{caminho}: {tem} direct confirmations, {pode} listed (lines {linhas}); '
                         'run the action inside the unit of work of the data layer or the kit')
        elif tem < pode:
            erros.append(f'{caminho}: {tem} direct confirmations, {pode} listed: lower the count in '
                         'scripts/confirmacoes-diretas.txt')
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == '__main__':
    sys.exit(main())
