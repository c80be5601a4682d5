/*
 * Turns the typed text, the two boxes and the group into one WHERE line with bound values and
 * reopens the list with it. Typing just records the text and restarts a tick count; Timer1Timer()
 * searches once typing has paused, while a change of group searches at once. Both go through
 * aplicaCondicao(), which tries the name index for patterns and falls back to plain SQL.
 * Specialties and photos are read per professional and cached by code. FormActivate() and
 * FormClose() start and stop the timer that typed searches depend on.
 */
#include "lookups/TConsultaMedicos.h"

#include "core/FuncoesTexto.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"
#include "lookups/TConsultaFin.h"

namespace {

// A null ATIVO counts as active. It needs its own IS NULL test because comparing null with 'S' is
// never true in SQL.
const QString linhaAtivos = QStringLiteral("WHERE ((M.ATIVO='S') OR (M.ATIVO IS NULL))");

} // namespace

TConsultaMedicos::TConsultaMedicos(Transaction &TransFatura, Transaction *TransImagens, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), m_transFatura(TransFatura), m_transImagens(TransImagens)
{
    // The position of these lines matters: slot 5, counted from 0, is the WHERE line that later
    // searches replace. The INNER JOIN leaves out a professional whose especial matches no
    // specialty, while the LEFT JOIN keeps one without a group.
    Query1.selectSql() = {QStringLiteral("SELECT FIRST %1 ").arg(LinhasPorBusca),
                          QStringLiteral("M.A_MEDICOS, M.A_NOME, M.A_CREMEB, M.A_GRUPOM, M.SUS, M.CNES, M.EMAIL, "
                                         "M.TELEFONE1, M.TELEFONE3, G.A_NOMEGRUPO, M.A_CPF, M.ATIVO, M.UFCREMEB, "
                                         "M.AMB, M.EME, M.INTER"),
                          QStringLiteral("FROM MEDICOS M"),
                          QStringLiteral("INNER JOIN Especialidade E on (m.especial=e.codesp)"),
                          QStringLiteral("LEFT JOIN GRUPOMED G ON (M.A_GRUPOM=G.A_GRUPOM)"),
                          linhaAtivos,
                          QStringLiteral("ORDER BY M.A_NOME"),
                          QStringLiteral("ASC")};
    // Has to match slot 5 above, since aplicaCondicao() compares a new search with this copy to
    // decide whether anything changed.
    m_condicao.linha = linhaAtivos;
    // No rule here fills PRONTUARIO; it gives the grid a column in which the window paints the
    // photo.
    Query1.addCalculatedField(QStringLiteral("PRONTUARIO"), FieldType::String, 1);
    Query1.addCalculatedField(QStringLiteral("ESPECIALIDADES"), FieldType::String, 200);
    Query1.onCalcFields.addRule([this](Dataset &d) {
        const Field &codigo = d.fieldByName("A_MEDICOS");
        if (!codigo.isNull())
            d.fieldByName("ESPECIALIDADES").setValue(especialidades(codigo.asLargeInt()));
    });
    const std::pair<QString, QString> titulos[] = {
        {"A_MEDICOS", "Codigo"},     {"A_NOME", "Nome do Profissional"}, {"A_CREMEB", "Cons. Regional"},
        {"A_GRUPOM", "Grupo Médico"}, {"EMAIL", "Email"},                  {"TELEFONE1", "Telefone"},
        {"TELEFONE3", "Celular"},    {"A_NOMEGRUPO", "Nome do Grupo"},   {"A_CPF", "C.P.F."},
        {"AMB", "Eletivo"},          {"EME", "Emerg."},                  {"INTER", "Intern."},
        {"PRONTUARIO", "Foto"},
    };
    for (const auto &[campo, titulo] : titulos)
        Query1.addField(campo).setDisplayLabel(titulo);

    // montaCondicao() takes exactly this text as "no group filter", and TipoProfissional starts
    // with it, so the three must stay equal.
    m_grupos << QStringLiteral("Todos");
    Query grupos(m_transFatura);
    grupos.setSql(QStringLiteral("SELECT A_NOMEGRUPO FROM GRUPOMED ORDER BY A_NOMEGRUPO"));
    for (grupos.open(); !grupos.eof(); grupos.next())
        m_grupos << grupos.field(0).asString();
    grupos.close();
}

TConsultaMedicos::~TConsultaMedicos() = default;

// Chooses among three searches, in this order: a leading "%" wins over the partial box, and the
// plain search comes last. With ANA typed, the plain search lists the names from ANA onwards (>=),
// the partial one those that contain ANA (LIKE "%ANA%").
TConsultaMedicos::Condicao TConsultaMedicos::montaCondicao(const QString &texto, bool parcial, bool soAtivos,
                                                           const QString &grupo)
{
    Condicao c;
    const QString t = SemBrancosNoFim(texto).left(TamanhoMaximoBusca);
    if (t.startsWith(u'%')) {
        c.linha = QStringLiteral("WHERE M.A_NOME LIKE UPPER(CAST(:BUSCA AS VARCHAR(%1)))").arg(TamanhoMaximoBusca);
        c.busca = t;
    } else if (parcial) {
        // Each pass replaces one blank, so "ANA M LIMA" becomes "%ANA%%M%%LIMA%" and a fourth
        // blank would stay as it is.
        QString padrao = t;
        for (int i = 0; i < 3; ++i)
            padrao = TrocaCaractere(padrao, u' ', QStringLiteral("%%"));
        c.linha = AplicaModeloBusca(QStringLiteral("WHERE M.A_NOME {op} {busca}"), QStringLiteral("LIKE"));
        c.busca = u'%' + padrao + u'%';
    } else {
        c.linha = AplicaModeloBusca(QStringLiteral("WHERE M.A_NOME {op} {busca}"), QStringLiteral(">="));
        c.busca = t;
    }
    // The brackets keep the OR from loosening the name test in front of it.
    if (soAtivos)
        c.linha += QStringLiteral(" AND ((M.ATIVO='S') OR (M.ATIVO IS NULL))");
    if (grupo != QLatin1String("Todos")) {
        c.linha += QStringLiteral(" AND (G.A_NOMEGRUPO=:GRUPO)");
        c.grupo = grupo;
    }
    return c;
}

// Strips up to two hyphens and a pair of brackets, then pours what is left into the mask:
// "12-34567-8901" gives "(12)34567-8901". Places without a digit become blanks, and characters
// past the eleventh are dropped. A phone with nothing left after stripping gives an empty text,
// not an empty mask.
QString TConsultaMedicos::formataTelefone(const QString &telefone)
{
    QString t = telefone;
    t = TrocaCaractere(t, u'-', QString());
    t = TrocaCaractere(t, u'-', QString());
    t = TrocaCaractere(t, u'(', QString());
    t = TrocaCaractere(t, u')', QString());
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    const QString mascara = QStringLiteral("(00)00000-0000");
    QString r;
    int i = 0;
    for (QChar m : mascara) {
        if (m == u'0')
            r += i < t.size() ? t.at(i++) : u' ';
        else
            r += m;
    }
    return r;
}

// Runs the statement with the values in m_condicao. Photos are dropped so that a reopened list
// reads them again; the specialties stay cached for the life of the object.
void TConsultaMedicos::abre()
{
    Query1.close();
    m_fotos.clear();
    // Binds by the names found in the statement, because the parameters vary: the first list has
    // none, and GRUPO exists just while a group is chosen.
    for (int i = 0; i < Query1.params().count(); ++i) {
        Param &p = Query1.params().at(i);
        const QString n = p.name().toUpper();
        if (n == QLatin1String("BUSCA"))
            p.setValue(m_condicao.busca);
        else if (n == QLatin1String("GRUPO"))
            p.setValue(m_condicao.grupo);
    }
    Query1.open();
}

int TConsultaMedicos::Show()
{
    abre();
    return exibeModal ? exibeModal() : 0;
}

QVariant TConsultaMedicos::A_MEDICOS() const
{
    if (!Query1.active() || Query1.rowCount() == 0)
        return {};
    return Query1.fieldByName("A_MEDICOS").asString();
}

void TConsultaMedicos::aplicaCondicao()
{
    // The comparison covers the bound values as well as the line, so another text under the same
    // WHERE line still counts as a new search.
    const Condicao nova = montaCondicao(m_texto, BuscaParcial, SoAtivos, TipoProfissional);
    if (nova == m_condicao)
        return;
    Query1.disableControls();
    try {
        // Must come before the list is opened, since both abre() and buscaPeloIndice() take the
        // search values from m_condicao.
        m_condicao = nova;
        Query1.selectSql()[5] = nova.linha;
        if (!nova.linha.contains(QLatin1String(" LIKE ")) || !buscaPeloIndice())
            abre();
    } catch (...) {
        // The controls have to be enabled again on failure too, or the grid would stay detached
        // from the list.
        Query1.enableControls();
        throw;
    }
    Query1.enableControls();
}

// The list's own statement on the keys the name index offers lists what it would list over
// the whole table (always in name order, the index's); a pattern with too many candidates for
// one statement goes to the SQL alone.
bool TConsultaMedicos::buscaPeloIndice()
{
    // Passes slot 5 as the line to narrow and true because this list is in name order at all
    // times. abre() goes along as the step that opens the statement. A false result makes
    // aplicaCondicao() open the list by SQL alone.
    return m_indice.lista(Query1, IndiceNomes::Medicos(),
                          {m_condicao.busca, 5, m_condicao.linha, QStringLiteral("M.A_MEDICOS"), LinhasPorBusca, true},
                          [&] { abre(); });
}

void TConsultaMedicos::FormActivate()
{
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
}

void TConsultaMedicos::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaMedicos::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

// The count has to exceed TicksAteBuscar, at about 75 ms a tick, and each change of text sets it
// back to 0. An empty text starts no search, so clearing the box leaves the last list on show.
void TConsultaMedicos::Timer1Timer()
{
    ++ContaTicks;
    if (ContaTicks > TicksAteBuscar && BuscaAlterada && !m_texto.isEmpty()) {
        ContaTicks = 0;
        BuscaAlterada = false;
        aplicaCondicao();
    }
}

void TConsultaMedicos::TipoProfissionalChange(const QString &grupo)
{
    TipoProfissional = grupo;
    ContaTicks = 0;
    // The search below already uses the latest text, so a typed search still waiting for the timer
    // is cancelled.
    BuscaAlterada = false;
    aplicaCondicao();
}

// Descending order with FIRST 1 gives the nearest name below the text. When no name comes before
// it, nothing is emitted and the box keeps its text.
void TConsultaMedicos::DBGrid1KeyUp()
{
    Query tabQ(m_transFatura);
    tabQ.setSql(QStringLiteral("SELECT FIRST 1 A_NOME FROM MEDICOS\nWHERE A_NOME<:NOME \nORDER BY A_NOME DESC "));
    tabQ.setParam(QStringLiteral("NOME"), m_texto.left(TamanhoMaximoBusca));
    tabQ.open();
    if (!tabQ.eof())
        emit textoBuscaDefinido(tabQ.field(0).asString());
    tabQ.close();
}

// The name of the current row goes to the box just when the user moves in the grid; in a partial
// search it would overwrite the typed pattern.
void TConsultaMedicos::linhaAlterada(bool gradeComFoco)
{
    if (BuscaParcial || !gradeComFoco || !Query1.active() || Query1.rowCount() == 0)
        return;
    emit textoBuscaDefinido(Query1.fieldByName("A_NOME").asString());
}

void TConsultaMedicos::SpeedButton2Click()
{
    emit textoBuscaDefinido(QString());
}

void TConsultaMedicos::DBGrid1TitleClick()
{
    abre();
}

void TConsultaMedicos::FormClose()
{
    Timer1.stop();
}

// The cut at 200 matches the size of the ESPECIALIDADES field. A professional without active
// specialties gets an empty text, which is cached like any other.
QString TConsultaMedicos::especialidades(qlonglong codigo)
{
    auto it = m_especialidades.constFind(codigo);
    if (it != m_especialidades.cend())
        return *it;
    Query q(m_transFatura);
    q.setSql(QStringLiteral("SELECT E.NOME\nFROM DEFPROF1 D\nINNER JOIN ESPECIALIDADE E ON (D.ESPECIALIDADE=E.CODESP)\n"
                            "WHERE D.A_MEDICOS=:A_MEDICOS AND D.ATIVO='S' \nORDER BY E.NOME"));
    q.setParam(QStringLiteral("A_MEDICOS"), codigo);
    QStringList nomes;
    for (q.open(); !q.eof(); q.next())
        nomes << q.field(0).asString();
    q.close();
    const QString texto = nomes.join(QStringLiteral(", ")).left(200);
    m_especialidades.insert(codigo, texto);
    return texto;
}

// Works by row number instead of the current row, because the cards are painted row by row.
std::optional<QByteArray> TConsultaMedicos::foto(int linha)
{
    if (!Query1.active() || linha < 0 || linha >= Query1.rowCount())
        return std::nullopt;
    const QVariant v = Query1.valueAt(linha, Query1.fieldByName("A_MEDICOS"));
    if (v.isNull() || !m_transImagens)
        return std::nullopt;
    const qlonglong codigo = v.toLongLong();
    auto it = m_fotos.constFind(codigo);
    if (it != m_fotos.cend())
        return *it;
    Query imag(*m_transImagens);
    imag.setSql(QStringLiteral("SELECT IMAGEM\nFROM IMAGENS\nWHERE TIPO=:TIPO AND NOME='FOTO'"));
    imag.setParam(QStringLiteral("TIPO"), QStringLiteral("medicos") + QString::number(codigo));
    imag.open();
    std::optional<QByteArray> r;
    if (!imag.eof())
        r = imag.field(0).value().toByteArray();
    imag.close();
    // A missing photo is cached as well, as an empty optional, so repainting the card does not
    // query again until abre() clears the cache.
    m_fotos.insert(codigo, r);
    return r;
}

std::optional<QVariantMap> TConsultaMedicos::Descreve(Transaction &tr, const QString &campo, const QVariant &chave)
{
    if (!campo.isEmpty() && campo.compare(QLatin1String("A_MEDICOS"), Qt::CaseInsensitive) != 0)
        throw DataError(QStringLiteral("Campo desconhecido na consulta de profissionais: %1").arg(campo));
    return TConsultaFin::descreveLinha(
        tr, QStringLiteral("SELECT A_MEDICOS, A_NOME, A_CREMEB, UFCREMEB, A_CPF, ATIVO FROM MEDICOS"),
        QStringLiteral("A_MEDICOS"), chave);
}
