#!/usr/bin/env python3
"""Keeps the windows free of SQL and of the program's global context.

A window (a file named *Window.cpp or *Dialog.cpp) lays out widgets and binds them to its logic
class; the statements it shows run in the logic (docs/writing-a-screen.md), and what it needs of
the session (the central data module, the settings, the user) it takes from its logic or from
whoever created it, never from ContextoSistema::atual(). This check refuses in a window file:

  - a statement given to the data layer: setSql(), setSelectSql() and the other set...Sql();
  - SQL text: a string literal holding SELECT, INSERT, UPDATE, DELETE or EXECUTE as a word;
  - a Query object (declared, created with new or make_unique);
  - a call of ContextoSistema::atual().

The window files that still hold some are listed, with their count, in
scripts/janelas-sem-sql.txt: a ceiling that the code may go under, never over.

    scripts/janelas-sem-sql.py            # every finding, file and line
    scripts/janelas-sem-sql.py --check    # exit 1 when a file holds more findings than listed
    scripts/janelas-sem-sql.py --write    # rewrites the list from the code as it stands
"""

import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(REPO, 'src')
LISTA = os.path.join(REPO, 'scripts', 'janelas-sem-sql.txt')

JANELA = re.compile(r'(Window|Dialog)\.cpp$')
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
SQL_TEXTO = re.compile(r'\b(SELECT|INSERT|UPDATE|DELETE|EXECUTE)\b')
REGRAS = (
    ('statement', re.compile(r'\bset\w*Sql\s*\(')),
    ('Query', re.compile(r'\bQuery\s+\w+\s*[({;]|\bnew\s+Query\b|<\s*Query\s*>')),
    ('ContextoSistema::atual()', re.compile(r'\bContextoSistema\s*::\s*atual\s*\(')),
)


def sem_comentarios(texto):
    """The text with its comments blanked (lines kept), string literals left as they are."""
    saida, i, n = [], 0, len(texto)
    while i < n:
        c = texto[i]
        if c == '"' or c == "'":
            fim = i + 1
            while fim < n and texto[fim] != c and texto[fim] != '\n':
                fim += 2 if texto[fim] == '\\' else 1
            saida.append(texto[i:fim + 1])
            i = fim + 1
        elif texto.startswith('//', i):
            fim = texto.find('\n', i)
            fim = n if fim < 0 else fim
            i = fim
        elif texto.startswith('/*', i):
            fim = texto.find('*/', i + 2)
            fim = n if fim < 0 else fim + 2
            saida.append(re.sub(r'[^\n]', ' ', texto[i:fim]))
            i = fim
        else:
            saida.append(c)
            i += 1
    return ''.join(saida)


def arquivos():
    for raiz, pastas, nomes in os.walk(SRC):
        pastas.sort()
        for nome in sorted(nomes):
            if JANELA.search(nome):
                yield os.path.join(raiz, nome)


def achados(caminho):
    with open(caminho, encoding='utf-8') as f:
        linhas = sem_comentarios(f.read()).split('\n')
    r = []
    for i, linha in enumerate(linhas):
        for nome, regra in REGRAS:
            if regra.search(linha):
                r.append((i + 1, nome))
        if any(SQL_TEXTO.search(m.group(0)) for m in LITERAL.finditer(linha)):
            r.append((i + 1, 'SQL text'))
    return r


def todos():
    r = {}
    for caminho in arquivos():
        a = achados(caminho)
        if a:
            r[os.path.relpath(caminho, REPO)] = a
    return r


def lista():
    permitidos = {}
    if os.path.exists(LISTA):
        with open(LISTA, encoding='utf-8') as f:
            for linha in f:
                linha = linha.split('#', 1)[0].strip()
                if linha:
                    caminho, quantos = linha.rsplit(None, 1)
                    permitidos[caminho] = int(quantos)
    return permitidos


def main():
    r = todos()
    if '--write' in sys.argv:
        with open(LISTA, 'w', encoding='utf-8') as f:
            f.write('# Window files that still run SQL or read ContextoSistema::atual(), with their count: a\n'
                    '# ceiling. Checked by scripts/janelas-sem-sql.py --check: lower a count when one goes.\n')
            for caminho in sorted(r):
                f.write(f'{caminho} {len(r[caminho])}\n')
        return 0
    if '--check' not in sys.argv:
        for caminho in sorted(r):
            for numero, nome in r[caminho]:
                print(f'{caminho}:{numero}: {nome}')
        print(f'{sum(len(v) for v in r.values())} findings in {len(r)} window files')
        return 0
    permitidos = lista()
    erros, avisos = [], []
    for caminho in sorted(set(r) | set(permitidos)):
        tem = len(r.get(caminho, []))
        pode = permitidos.get(caminho, 0)
        if tem > pode:
            onde = ', '.join(f'{n} ({nome})' for n, nome in r[caminho])
            erros.append(f'{caminho}: {tem} findings, {pode} listed (lines {onde}); a window runs no SQL and '
                         'takes the session from its logic class or its creator: move the statement into '
                         'the logic class and pass what the window needs')
        elif tem < pode:
            avisos.append(f'{caminho}: {tem} findings, {pode} listed: the count in scripts/janelas-sem-sql.txt '
                          'may be lowered')
    for a in avisos:
        print(a)
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == '__main__':
    sys.exit(main())
