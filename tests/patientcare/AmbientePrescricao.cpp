/*
 * Starts the program's modules over empty databases, seeds the people, attendances and beds a
 * prescription needs, and offers helpers that add prescriptions, their lines, kits, products and
 * allergies. Nearly all rows go through `insere`, which builds the INSERT from a column map and
 * hands back the new key; the helpers return that key so a test can link the next row to it.
 * Prescription and patient tables are written through the main database's transaction, products
 * and substances through the stock one's.
 */
#include "AmbientePrescricao.h"

AmbientePrescricao::AmbientePrescricao(const QString &config, bool imagens)
    : ambiente(TestDatabases::Content::Empty,
               imagens ? QStringList{QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("imagens")}
                       : QStringList{QStringLiteral("fatura"), QStringLiteral("zelva")})
{
    // Set before `cria`, so the extra configuration is in place when the modules start.
    ambiente.sgbd_extra = config;
    ambiente.cria(QStringLiteral("1"));
    // Valid from here on, because `sgbd` is used just after `cria` has run. The lambdas below
    // share this transaction.
    Transaction &f = ambiente.sgbd->TransFatura();
    // Key 0 asks the database for a number, which comes back through `insere`. The nickname
    // repeats the name, so screens showing either give the same text.
    const auto usuario = [&](const char *cpf, const char *nome, int matricula) {
        return insere(f, QStringLiteral("USUARIOS"),
                      {{QStringLiteral("CODIGO"), 0},
                       {QStringLiteral("A_CPF"), QString::fromUtf8(cpf)},
                       {QStringLiteral("A_NOME"), QString::fromUtf8(nome)},
                       {QStringLiteral("APELIDO"), QString::fromUtf8(nome)},
                       {QStringLiteral("DEPTO"), 1},
                       {QStringLiteral("MATRICULA"), matricula}},
                      QStringLiteral("CODIGO"))
            .toInt();
    };
    ana = usuario("11111111111", "ANA", 111);
    bruno = usuario("22222222222", "BRUNO", 222);
    carla = usuario("33333333333", "CARLA", 333);
    // Written with the fixed key 1 because the patients and attendances below name insurer 1.
    fatura(QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME) VALUES (1, 'UNIMED')"));
    medico = insere(f, QStringLiteral("MEDICOS"),
                    {{QStringLiteral("A_MEDICOS"), 0},
                     {QStringLiteral("A_NOME"), QStringLiteral("DR. PAULO ROCHA")},
                     {QStringLiteral("A_CREMEB"), QStringLiteral("12345")},
                     {QStringLiteral("UFCREMEB"), QStringLiteral("MG")},
                     {QStringLiteral("TIPOCONSELHO"), QStringLiteral("CRM")}},
                    QStringLiteral("A_MEDICOS"))
                 .toInt();
    // Kept in the same table as the physician; the council, CRN against CRM, is what tells the two
    // apart.
    nutricionista = insere(f, QStringLiteral("MEDICOS"),
                           {{QStringLiteral("A_MEDICOS"), 0},
                            {QStringLiteral("A_NOME"), QStringLiteral("NINA SOUZA")},
                            {QStringLiteral("A_CREMEB"), QStringLiteral("777")},
                            {QStringLiteral("UFCREMEB"), QStringLiteral("SP")},
                            {QStringLiteral("TIPOCONSELHO"), QStringLiteral("CRN")}},
                           QStringLiteral("A_MEDICOS"))
                        .toInt();
    const auto paciente = [&](const char *nome, const char *mae, QDate nasc) {
        return insere(f, QStringLiteral("PACIENTE"),
                      {{QStringLiteral("CODIGOPAC"), 0},
                       {QStringLiteral("A_NOME"), QString::fromUtf8(nome)},
                       {QStringLiteral("MAE"), QString::fromUtf8(mae)},
                       {QStringLiteral("NASC"), nasc},
                       {QStringLiteral("CONVENIO"), 1}},
                      QStringLiteral("CODIGOPAC"))
            .toInt();
    };
    paciente1 = paciente("MARIA DA SILVA", "ROSA DA SILVA", {1950, 6, 15});
    paciente2 = paciente("JOAO PEREIRA", "ANA PEREIRA", {1990, 1, 2});
    // The admission date is fixed at 2026-03-01, not relative to today, so prescriptions dated in
    // a test should fall on or after it. Plan 3 makes both attendances inpatient ones.
    const auto atendimento = [&](int pac, const char *cid, const char *gravidade) {
        return insere(f, QStringLiteral("CPS1"),
                      {{QStringLiteral("CODIGOCPS"), 0},
                       {QStringLiteral("CODIGOPAC"), pac},
                       {QStringLiteral("CODIGOPLA"), 3},
                       {QStringLiteral("CONVENIO"), 1},
                       {QStringLiteral("A_DATAFAT"), QDate(2026, 3, 1)},
                       {QStringLiteral("A_CID"), QString::fromUtf8(cid)},
                       {QStringLiteral("GRAVIDADE"), QString::fromUtf8(gravidade)}},
                      QStringLiteral("CODIGOCPS"))
            .toInt();
    };
    cps1 = atendimento(paciente1, "J18", "A");
    cps2 = atendimento(paciente2, "I10", "X");
    // Comes before the beds, since the `leito` lambda writes this member as their ward; in the
    // other order they would belong to ward 0.
    ala = fatura(QStringLiteral("INSERT INTO ALAS (A_ALA, A_NOME) VALUES (0, 'POSTO 2') RETURNING A_ALA")).toInt();
    const auto leito = [&](const char *nome) {
        return fatura(QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO) VALUES (0, :N, :A) RETURNING LEITO"),
                      {{QStringLiteral("N"), QString::fromUtf8(nome)}, {QStringLiteral("A"), ala}})
            .toInt();
    };
    leito201 = leito("201");
    leito202 = leito("202");
}

// For the main database. A statement with RETURNING gives its value as the result, as the ward and
// bed inserts above rely on.
QVariant AmbientePrescricao::fatura(const QString &sql, const QVariantMap &valores)
{
    return executa(ambiente.sgbd->TransFatura(), sql, valores);
}

// For the stock database, which has its own transaction: tables such as PRODUTOS and SUBSTANCIAS
// are reached here and not through `fatura`.
QVariant AmbientePrescricao::zelva(const QString &sql, const QVariantMap &valores)
{
    return executa(ambiente.sgbd->TransZelva(), sql, valores);
}

// Column names double as parameter names. With INDICE 0 and PACOTE 4 in PACOTE2, the text becomes
// INSERT INTO PACOTE2 (INDICE,PACOTE) VALUES (:INDICE,:PACOTE) RETURNING INDICE. Values are bound,
// but table, column and key names are pasted into the SQL, so they must be plain identifiers. An
// empty map would give invalid SQL.
QVariant AmbientePrescricao::insere(Transaction &tr, const QString &tabela, const QVariantMap &colunas,
                                    const QString &chave)
{
    QStringList nomes, marcas;
    QVariantMap valores;
    // One pass fills both lists, so names and markers stay in step whatever order the map yields.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << u':' + it.key();
        valores.insert(it.key(), it.value());
    }
    return executa(tr,
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                       .arg(tabela, nomes.join(u','), marcas.join(u','), chave),
                   valores);
}

int AmbientePrescricao::prescricao(int cps, int medicoPrescritor, const QDateTime &dataHora, const QVariantMap &extra)
{
    // The caller's columns go in first, so the four inserts below win: an A_MEDICOS in `extra` is
    // replaced by the argument.
    QVariantMap c = extra;
    c.insert(QStringLiteral("A_NOTAMED"), 0);
    c.insert(QStringLiteral("CODIGOCPS"), cps);
    c.insert(QStringLiteral("A_MEDICOS"), medicoPrescritor);
    c.insert(QStringLiteral("DATAHORA"), dataHora);
    // USER1 is the exception that `extra` may set; without it CARLA is the author. Map keys are
    // case-sensitive, so "user1" would not be recognised and the column would appear twice.
    if (!c.contains(QStringLiteral("USER1")))
        c.insert(QStringLiteral("USER1"), carla);
    return insere(ambiente.sgbd->TransFatura(), QStringLiteral("NOTAMED"), c, QStringLiteral("A_NOTAMED")).toInt();
}

// Fits tables whose key is INDICE and whose link is PRESCRICAO; both override whatever `colunas`
// holds for them.
int AmbientePrescricao::linha(const QString &tabela, int numero, const QVariantMap &colunas)
{
    QVariantMap c = colunas;
    c.insert(QStringLiteral("INDICE"), 0);
    c.insert(QStringLiteral("PRESCRICAO"), numero);
    return insere(ambiente.sgbd->TransFatura(), tabela, c, QStringLiteral("INDICE")).toInt();
}

// Separate from `linha` because NOTAMED2 has SEQUENCIA as its key and links through A_NOTAMED.
int AmbientePrescricao::medicacao(int numero, const QVariantMap &colunas)
{
    QVariantMap c = colunas;
    c.insert(QStringLiteral("SEQUENCIA"), 0);
    c.insert(QStringLiteral("A_NOTAMED"), numero);
    return insere(ambiente.sgbd->TransFatura(), QStringLiteral("NOTAMED2"), c, QStringLiteral("SEQUENCIA")).toInt();
}

int AmbientePrescricao::kit(const QString &nome, bool antibiotico, const QList<int> &produtos)
{
    const int k = insere(ambiente.sgbd->TransFatura(), QStringLiteral("PACOTE1"),
                         {{QStringLiteral("PACOTE"), 0},
                          {QStringLiteral("NOME"), nome},
                          {QStringLiteral("ANTIBIOTICO"), antibiotico ? QStringLiteral("S") : QStringLiteral("N")}},
                         QStringLiteral("PACOTE"))
                      .toInt();
    // The kit's key has to exist first. An empty list leaves a kit without items, and a repeated
    // number adds a row for each occurrence.
    for (int p : produtos)
        insere(ambiente.sgbd->TransFatura(), QStringLiteral("PACOTE2"),
               {{QStringLiteral("INDICE"), 0}, {QStringLiteral("PACOTE"), k}, {QStringLiteral("CODIGO"), p}},
               QStringLiteral("INDICE"));
    return k;
}

// Substances are given by key, so call `substancia` first and pass on what it returns.
int AmbientePrescricao::produto(const QString &nome, bool altaVigilancia, const QList<int> &substancias)
{
    const int p = insere(ambiente.sgbd->TransZelva(), QStringLiteral("PRODUTOS"),
                         {{QStringLiteral("NUMERO"), 0},
                          {QStringLiteral("A_NOME"), nome},
                          {QStringLiteral("TIPO"), 1},
                          {QStringLiteral("ATIVO"), QStringLiteral("S")},
                          {QStringLiteral("ALTAVIGILANCIA"), altaVigilancia ? QStringLiteral("S") : QStringLiteral("N")}},
                         QStringLiteral("NUMERO"))
                      .toInt();
    for (int s : substancias)
        insere(ambiente.sgbd->TransZelva(), QStringLiteral("PRODUTOSUB"),
               {{QStringLiteral("INDICE"), 0}, {QStringLiteral("PRODUTO"), p}, {QStringLiteral("SUB_CODIX"), s}},
               QStringLiteral("INDICE"));
    return p;
}

int AmbientePrescricao::substancia(const QString &nome)
{
    return insere(ambiente.sgbd->TransZelva(), QStringLiteral("SUBSTANCIAS"),
                  {{QStringLiteral("SUB_CODIX"), 0}, {QStringLiteral("SUB_DESC"), nome}}, QStringLiteral("SUB_CODIX"))
        .toInt();
}

// PRINCIPIO receives the substance's key as text, 7 becoming "7", while PRODUTOSUB takes the same
// key as a number.
void AmbientePrescricao::alergia(int paciente, int sub)
{
    insere(ambiente.sgbd->TransFatura(), QStringLiteral("PACIENTEALERGIA"),
           {{QStringLiteral("INDICE"), 0}, {QStringLiteral("CODIGOPAC"), paciente},
            {QStringLiteral("PRINCIPIO"), QString::number(sub)}},
           QStringLiteral("INDICE"));
}

// The ward written is the member `ala`, so `leito` must be one of its beds. No end date is set,
// and the bed's own row in LEITOS is left as it was.
void AmbientePrescricao::internacao(int cps, int leito, const QDateTime &inicio)
{
    // Date and time go to separate columns: 2026-03-01 08:30 gives DATA 2026-03-01 and HORA
    // 1899-12-30 08:30.
    insere(ambiente.sgbd->TransFatura(), QStringLiteral("INTER4"),
           {{QStringLiteral("INTER4NO"), 0},
            {QStringLiteral("CODIGOINT"), cps},
            {QStringLiteral("A_ALA"), ala},
            {QStringLiteral("LEITO"), leito},
            {QStringLiteral("DATA"), inicio.date()},
            {QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), inicio.time())}},
           QStringLiteral("INTER4NO"));
}
