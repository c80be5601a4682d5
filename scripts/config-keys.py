#!/usr/bin/env python3
"""Lists every config.ini / user.ini key and every company, user and price-plan parameter that
the program reads, and checks that docs/configuration.md documents each one.

    scripts/config-keys.py            # the keys, one per line, with the file and line of a read
    scripts/config-keys.py --check    # exit 1 naming each read whose key the reference lacks

The program reads the INI files only through IniFile (readString, readInteger, readBool,
valueExists, sectionExists, readSection) and the parameters only through LeParametroEmpresa,
LeParametroSistema and LeParametroUsuario. A read whose key is a literal is taken as it stands;
a read whose key is a parameter of the function (or lambda) around it makes that function a
reader too, and its own calls are followed, however many helpers deep. A key that is a literal
joined to a variable ("estoque" + number) is a pattern, documented as `estoque<n>`. The few
reads whose key comes from anything else are listed in DYNAMIC below with the keys they can
read; a new one fails the check until it is added there, so no read can slip past unnoticed.
"""

import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(REPO, 'src')
DOC = os.path.join(REPO, 'docs', 'configuration.md')

# kind: 'ini' (config.ini or user.ini), 'empresa' (company parameter), 'sistema' (parameter
# of another system key, the price plans'), 'usuario' (the logged user's parameter).
# Each reader: kind, index of the section argument (None), index of the key argument.
READERS = {
    'readString': ('ini', 0, 1),
    'readInteger': ('ini', 0, 1),
    'readBool': ('ini', 0, 1),
    'valueExists': ('ini', 0, 1),
    'sectionExists': ('ini', 0, None),
    'readSection': ('ini', 0, None),
    'LeParametroEmpresa': ('empresa', None, 0),
    'LeParametroSistema': ('sistema', None, 1),
    'LeParametroUsuario': ('usuario', 1, 0),
}

# Reads whose key is neither a literal nor a parameter of the function around them: the file,
# the key expression as written, and the keys it can take (a section for INI reads).
DYNAMIC = {
    # The dialect is read only for the connections whose table entry says so.
    ('src/core/TSGBD.cpp', 'c.chave'): [
        ('sgbd', k) for k in ('fatura', 'zelva', 'patrim', 'financeiro', 'imagens', 'cep', 'contabil', 'pacsdb')
    ] + [('SQLDialect', k) for k in ('zelva', 'pacsdb')],
    ('src/registers/TCad_ProdutosEstoque.cpp', 'QString::fromLatin1(r.parametro)'): [
        ('main', 'AtivarDesativarProd'), ('main', 'EditarSaldoAntEstoque'), ('main', 'EditarMaximoEstoque'),
    ],
    ('src/purchasing/TCad_PCAssinaturas.cpp', 't.parametro'): [
        (None, 'AssinaturaComprador'), (None, 'AssinaturaControladoria'), (None, 'AssinaturaSuperintendente'),
    ],
    # The solution prescribed names the parameter that holds its product.
    ('src/requests/TCad_PVPrescricao.cpp', 'l.parametro'): [(None, 'Venoclise<n>')],
    ('src/issuing/ConversaoPrescricaoSaida.cpp', 'l.parametro'): [(None, 'Venoclise<n>')],
    ('src/labels/TImpEtiqueta.cpp', 'nome'): [
        (None, 'ZebraGT420'), (None, 'Etiqueta3colunasGT800'), (None, 'Etiqueta3colunas11cm'), (None, 'Etiqueta3colunas10.3cm'),
    ],
    ('src/registers/TCadastro_CliForContabil.cpp', 'QString::fromLatin1(ParametrosFornecedor[item])'): [
        (None, k) for k in ('ContabilFor', 'ContabilForServ', 'ContabilSalPag', 'ContabilImpPag', 'ContabilContPag',
                            'ContabilEncSoc', 'ContabilProlabore')
    ],
    # The operating system's user name, a key per workstation user.
    ('src/shell/TSenha.cpp', 'nome'): [('usuario', '<nome do usuário>')],
}

KEYWORDS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'else', 'do'}


def strip(text):
    """Comments blanked (lines kept); string and character literals kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text[i] in '"\'':
            q = text[i]
            # raw strings are not used around readers; a plain literal ends at its quote
            j = i + 1
            while j < n and text[j] != q and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def call_args(t, i):
    """Arguments of the call whose '(' ends just before i; None when unbalanced."""
    depth, cur, res, j = 0, '', [], i
    while j < len(t):
        c = t[j]
        if c == '"':
            k = j + 1
            while k < len(t) and t[k] != '"':
                k += 2 if t[k] == '\\' else 1
            cur += t[j:k + 1]
            j = k + 1
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                if cur.strip():
                    res.append(cur.strip())
                return res, j
            depth -= 1
        if c == ',' and depth == 0:
            res.append(cur.strip())
            cur = ''
        else:
            cur += c
        j += 1
    return None, j


LITERAL = re.compile(r'^(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|'
                     r'QString|n)?\s*\(?\s*u?"([^"]*)"\s*\)?(?:_s|_L1)?$')
CONCAT = re.compile(r'^(?:QStringLiteral|QLatin1String|QString|n)?\s*\(?\s*u?"([^"]*)"\s*\)?\s*\+')
DECLARATION = re.compile(r'^(?:const\s+)?[\w:<>]+(?:\s*[&*]+\s*|\s+)\w+(?:\s*=.*)?$')


class Source:
    def __init__(self, path):
        self.path = path
        self.rel = os.path.relpath(path, REPO)
        with open(path, encoding='utf-8', errors='replace') as f:
            self.text = strip(f.read())
        self.includes = set(re.findall(r'#include\s+"([^"]+)"', self.text))
        # brace pairs: position of each '{' and the '}' that closes it
        self.blocks = []
        stack = []
        for m in re.finditer(r'"(?:\\.|[^"\\\n])*"|[{}]', self.text):
            if m.group(0) == '{':
                stack.append(m.start())
            elif m.group(0) == '}' and stack:
                self.blocks.append((stack.pop(), m.start()))

    def line(self, pos):
        return self.text.count('\n', 0, pos) + 1

    def constant(self, name, pos):
        """The literal last assigned to `name` before pos, e.g. const QString Secao = QStringLiteral("sgbd");"""
        best = None
        for m in re.finditer(r'\bconst\s+(?:QString|char\s*\*|auto)\s*(?:const\s+)?' + re.escape(name) + r'\s*(?:=|\{|\()\s*((?:QStringLiteral|QLatin1String|QString)?\s*\(?\s*u?"[^"]*"\s*\)?)\s*[;})]', self.text):
            if m.start() < pos:
                lit = LITERAL.match(m.group(1).strip())
                if lit:
                    best = lit.group(1)
        return best

    def enclosing(self, pos):
        """(name, parameter names, is_lambda) of the innermost function or lambda around pos."""
        around = sorted((b for b in self.blocks if b[0] < pos < b[1]), key=lambda b: -b[0])
        for start, _ in around:
            head = self.text[max(0, start - 400):start].replace('{}', '()')
            head = re.split(r'[;{}]', head)[-1]
            lam = re.search(r'(\bauto\s+)?(\w+)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\)[^()]*$', head)
            if lam:
                # a local lambda is called in its file; one stored in a member, anywhere
                return lam.group(2), None, params(lam.group(3)), bool(lam.group(1))
            fn = re.search(r'([\w:~]+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*(?:const)?\s*(?:noexcept)?\s*(?:->\s*[\w:<>]+\s*)?(?::[^{]*)?$', head)
            if fn and fn.group(1).split('::')[-1] not in KEYWORDS:
                parts = fn.group(1).split('::')
                self.last_signature = types(fn.group(2))
                return parts[-1], (parts[-2] if len(parts) > 1 else None), params(fn.group(2)), False
        return None, None, [], False


def passed(fparams, expr):
    """Index of the parameter the argument hands on as it stands (or through a conversion)."""
    if expr is None:
        return None
    m = re.fullmatch(r'(?:(?:QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|QString|n)\s*\(\s*(\w+)\s*\)'
                     r'|(\w+))(?:\.trimmed\(\))?', expr.strip())
    name = m and (m.group(1) or m.group(2))
    if not name or name not in fparams:
        return None
    return fparams.index(name)


def scope_of(sources, s, fname, fclass, is_lambda):
    """The files that may call a helper: a lambda's own file; a member function's class files
    (those that name the class); a free function's file and the files including a header that
    declares it."""
    if is_lambda:
        return frozenset([s.rel])
    if fname[:1].isupper() and not fclass and not re.search(r'\b' + re.escape(fname) + r'\s*\(', s.text.split(fname)[0] + ' '):
        return None
    if fclass:
        # a member is called through the class and through every class derived from it, in
        # files that may name only the derived class (TCad_Saida's files for SessaoDocumento's)
        classes, grown = {fclass}, True
        while grown:
            grown = False
            for o in sources:
                for m in re.finditer(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:([^{;]*)\{', o.text):
                    bases = set(re.findall(r'\w+', m.group(2)))
                    if m.group(1) not in classes and bases & classes:
                        classes.add(m.group(1))
                        grown = True
        named = re.compile(r'\b(?:' + '|'.join(re.escape(c) for c in sorted(classes)) + r')\b')
        return frozenset(o.rel for o in sources if named.search(o.text))
    if s.rel.endswith('.h'):
        headers = [s.rel]
    else:
        # a header that declares a function of that name and those parameter types
        headers = [o.rel for o in sources if o.rel.endswith('.h')
                   and any(types(d) == s.last_signature
                           for d in re.findall(r'\b' + re.escape(fname) + r'\s*\(((?:[^()]|\([^()]*\))*)\)', o.text))]
    names = [os.path.relpath(h, 'src') for h in headers]
    return frozenset([s.rel] + headers + [o.rel for o in sources if o.includes & set(names)])


def types(text):
    """The parameter types of a parameter list, names and defaults left out."""
    res = []
    for p in split_top(text):
        p = p.split('=')[0].strip()
        p = re.sub(r'\s*\b\w+\s*$', '', p) if re.search(r'[\w&*>]\s+[&*]*\s*\w+\s*$', p) else p
        res.append(re.sub(r'\s+', '', p))
    return res


def params(text):
    names = []
    for p in split_top(text):
        p = p.split('=')[0].strip()
        m = re.search(r'(\w+)\s*$', p)
        names.append(m.group(1) if m else '')
    return names


def split_top(text):
    res, cur, depth = [], '', 0
    for c in text:
        if c in '(<[{':
            depth += 1
        elif c in ')>]}':
            depth -= 1
        if c == ',' and depth == 0:
            res.append(cur)
            cur = ''
        else:
            cur += c
    if cur.strip():
        res.append(cur)
    return res


def identifiers(expr):
    return set(re.findall(r'\b[A-Za-z_]\w*\b', re.sub(r'"[^"]*"', '', expr)))


def main():
    sources = []
    for folder, _, files in os.walk(SRC):
        for f in sorted(files):
            if f.endswith(('.cpp', '.h')):
                sources.append(Source(os.path.join(folder, f)))

    reads = []       # (kind, section, key, where)
    unresolved = []  # (where, what)
    # worklist of readers: name -> (kind, section index or literal, key index, files to search)
    work = [(name, kind, sec, key, None) for name, (kind, sec, key) in READERS.items()]
    seen = set()
    while work:
        name, kind, sec, key, files = work.pop()
        if (name, kind, str(sec), key, files) in seen:
            continue
        seen.add((name, kind, str(sec), key, files))
        for s in sources:
            if files is not None and s.rel not in files:
                continue
            for m in re.finditer(r'(?<![\w:])(?:[\w]+::)?' + re.escape(name) + r'\s*\(', s.text):
                args, _ = call_args(s.text, m.end())
                if args is None or any(DECLARATION.match(a) for a in args):
                    continue
                if name in READERS and name.startswith('Le') and not args:
                    continue
                k = key
                if name == 'LeParametroEmpresa' and len(args) == 3:
                    k = 1
                where = '%s:%d' % (s.rel, s.line(m.start()))
                if k >= len(args):
                    continue
                # the section
                if isinstance(sec, str) or sec is None:
                    section = sec
                    sec_expr = None
                else:
                    if sec >= len(args):
                        section, sec_expr = None, None
                    else:
                        sec_expr = args[sec]
                        section = value(s, sec_expr, m.start())
                if kind == 'usuario' and not section:
                    section = 'main'
                key_expr = args[k]
                keyval = value(s, key_expr, m.start())
                if keyval is not None and (sec_expr is None or section is not None):
                    reads.append((kind, section, keyval, where))
                    continue
                if keyval is None and (s.rel, key_expr) in DYNAMIC:
                    for sct, kk in DYNAMIC[(s.rel, key_expr)]:
                        reads.append((kind, sct if kind in ('ini', 'usuario') else None, kk, where))
                    continue
                if s.rel in ('src/core/IniFile.cpp', 'src/core/Parametros.cpp'):
                    continue  # the readers themselves
                # a helper that passes its own parameter on
                fname, fclass, fparams, is_lambda = s.enclosing(m.start())
                kp = passed(fparams, key_expr)
                sp = passed(fparams, sec_expr) if (sec_expr is not None and section is None) else None
                if fname and kp is not None and (section is not None or sec_expr is None or sp is not None):
                    new_sec = section if section is not None or sec_expr is None else sp
                    work.append((fname, kind, new_sec, kp, scope_of(sources, s, fname, fclass, is_lambda)))
                    continue
                unresolved.append((where, '%s(%s)' % (name, ', '.join(args))))
    return reads, unresolved


def value(s, expr, pos):
    """The text an argument stands for, a pattern (`estoque<n>`) or None."""
    if expr is None:
        return None
    lit = LITERAL.match(expr.strip())
    if lit:
        return lit.group(1)
    cat = CONCAT.match(expr.strip())
    if cat:
        return cat.group(1) + '<n>'
    if expr.strip() in ('QString()', '{}'):
        return ''
    if re.fullmatch(r'\w+', expr.strip()):
        return s.constant(expr.strip(), pos)
    return None


def documented():
    """(kind, section lower, key lower) of every key in the reference's tables."""
    keys = set()
    kind = None
    section = None
    with open(DOC, encoding='utf-8') as f:
        for line in f:
            if line.startswith('## '):
                h = line.lower()
                kind = ('ini' if ('config.ini' in h or 'user.ini' in h) else
                        'empresa' if 'company parameters' in h else
                        'sistema' if 'price-plan parameters' in h else
                        'usuario' if 'user parameters' in h else None)
                section = None
            elif line.startswith('### '):
                m = re.search(r'\[([^\]]+)\]', line)
                section = m.group(1).lower() if m else None
            elif line.startswith('|') and kind:
                first = line.split('|')[1]
                for k in re.findall(r'`([^`]+)`', first):
                    keys.add((kind, section if kind == 'ini' else None, k.lower()))
    return keys


def is_documented(doc, kind, section, key):
    sec = section.lower() if (kind == 'ini' and section) else None
    if (kind, sec, key.lower()) in doc:
        return True
    return False


if __name__ == '__main__':
    reads, unresolved = main()
    check = '--check' in sys.argv
    if not check:
        rows = {}
        for kind, section, key, where in reads:
            rows.setdefault((kind, (section or '').lower(), key.lower()), (kind, section or '', key, where))
        for kind, section, key, where in sorted(rows.values(), key=lambda r: (r[0], r[1].lower(), r[2].lower())):
            print('%-8s %-14s %-32s %s' % (kind, '[%s]' % section if section else '', key, where))
        for where, what in unresolved:
            print('unresolved %s %s' % (where, what))
        sys.exit(0)
    doc = documented()
    faults = []
    for kind, section, key, where in reads:
        if kind == 'ini' and section is None:
            faults.append('%s: an INI read whose section is not known' % where)
        elif not is_documented(doc, kind, section, key):
            label = {'ini': 'INI key [%s] %s' % (section, key), 'empresa': 'company parameter %s' % key,
                     'sistema': 'price-plan parameter %s' % key, 'usuario': 'user parameter %s' % key}[kind]
            faults.append('%s: %s is not in docs/configuration.md' % (where, label))
    for where, what in unresolved:
        faults.append('%s: %s reads a key this script cannot follow; add it to DYNAMIC in scripts/config-keys.py' % (where, what))
    for f in sorted(set(faults)):
        print(f)
    if faults:
        sys.exit(1)
    print('config-keys: %d reads, every key documented' % len(reads))
