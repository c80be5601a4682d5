/*
 * Runs a period query over NOTAMED into one read-only dataset and lets the user act on the row it
 * stands on. The dates and type flags are public fields that the caller sets before
 * w_ProcessaClick(), which rewrites one line of the SQL and reopens the dataset. Moving to a
 * number, validating, printing and building the image key all depend on that list having been
 * opened first. The validation does not write through the dataset: it uses a separate Query inside
 * a unit of work on m_fatura.
 */
#include "patientcare/TPrescricaoMedica.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "imagens/ImageStore.h"
#include "reportkit/RelatoriosPrescricao.h"

namespace {

// The line of the query that the attendance types fill.
constexpr int LinhaTipos = 6;

} // namespace

// The base class is constructed before the members, so Documento receives a reference to a NotaMed
// that does not exist yet; its constructor may keep the reference but must not use the dataset.
TPrescricaoMedica::TPrescricaoMedica(Transaction &fatura, Transaction *imagens, QObject *parent)
    : Documento(NotaMed, {}, {QStringLiteral("NOTAMED"), QStringLiteral("A_NOTAMED"), QString()}, parent), NotaMed(fatura), w_Data1(QDate::currentDate()), w_Data2(QDate::currentDate()), m_fatura(fatura), m_imagens(imagens)
{
    NotaMed.setObjectName(QStringLiteral("NotaMed"));
    NotaMed.setReadOnly(true);
    NotaMed.setSelectSql(QStringLiteral(
        "SELECT N.A_NOTAMED, N.CODIGOCPS, N.DATAHORA, N.IMPRESSO, M.A_NOME, P.A_NOME AS NOMEPACIENTE,\n"
        "CASE C.CODIGOPLA WHEN 1 THEN 'Ambulatório' WHEN 2 THEN 'Emergência' WHEN 3 THEN 'Internamento' ELSE 'AIH' END AS TIPO,\n"
        "(SELECT FIRST 1 L.A_NOME FROM INTER4 I INNER JOIN LEITOS L ON (L.LEITO = I.LEITO) WHERE I.CODIGOINT = N.CODIGOCPS ORDER BY I.INTER4NO DESC) AS LEITO,\n"
        "N.FARMACIA_OK, (SELECT U.A_NOME FROM USUARIOS U WHERE U.CODIGO = N.FARMACIAUSER_OK) AS FARMACIAUSER_OK, N.A_MEDICOS\n"
        "FROM NOTAMED N INNER JOIN CPS1 C ON (C.CODIGOCPS = N.CODIGOCPS) INNER JOIN MEDICOS M ON (M.A_MEDICOS = N.A_MEDICOS)\n"
        "INNER JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC) WHERE N.DATAHORA >= :w_Data1 and N.DATAHORA <= :w_Data2\n"
        "\n"
        "ORDER BY N.A_NOTAMED\n"
        "DESC"));
    const std::pair<const char *, const char *> titulos[] = {
        {"A_NOTAMED", "Nº Presc."},       {"CODIGOCPS", "Atendimento"},   {"NOMEPACIENTE", "Nome do Paciente"},
        {"DATAHORA", "Data e Hora"},      {"A_NOME", "Profissional Médico"}, {"TIPO", "Tipo de Atendimento"},
        {"IMPRESSO", "Foi Impresso?"},    {"LEITO", "Setor"},             {"FARMACIA_OK", "Validado"},
        {"FARMACIAUSER_OK", "Validado Por"},
    };
    for (const auto &[campo, titulo] : titulos) {
        Field &f = NotaMed.addField(QString::fromLatin1(campo));
        // The titles hold accented letters, so they need fromUtf8; the field names are plain
        // ASCII, for which fromLatin1 is enough.
        f.setDisplayLabel(QString::fromUtf8(titulo));
        if (QLatin1StringView(campo) == "DATAHORA")
            f.setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
    }
}

QString TPrescricaoMedica::ListaTipos() const
{
    QString lista;
    if (Eletivo)
        lista += QStringLiteral("1,");
    if (Emergencia)
        lista += QStringLiteral("2,");
    if (Internamento)
        lista += QStringLiteral("3,7,");
    // Each branch leaves a trailing comma: Eletivo with Internamento builds "1,3,7," and the chop
    // gives "1,3,7". With no box ticked, chopping the empty string leaves it empty, which is what
    // w_ProcessaClick() tests for.
    lista.chop(1);
    return lista;
}

void TPrescricaoMedica::w_ProcessaClick()
{
    const QString tipos = ListaTipos();
    if (tipos.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Marque pelo menos um tipo de atendimento."));
        return;
    }
    // The dataset is closed before its parameters and SQL change, and the open() below runs the
    // new query. The filter line is replaced whole, so a second run with other boxes does not pile
    // up conditions.
    NotaMed.close();
    NotaMed.setParam(QStringLiteral("w_Data1"), QDateTime(w_Data1, QTime(0, 0)));
    NotaMed.setParam(QStringLiteral("w_Data2"), QDateTime(w_Data2, QTime(23, 59)));
    // The list holds only the codes of the boxes above, never typed text.
    NotaMed.selectSql()[LinhaTipos] = QStringLiteral(" AND (C.CODIGOPLA in (") + tipos + QStringLiteral(") ) ");
    NotaMed.open();
}

void TPrescricaoMedica::abre(qint64 numero)
{
    if (NotaMed.active())
        NotaMed.locate(QStringLiteral("A_NOTAMED"), numero);
}

void TPrescricaoMedica::w_PrescricaoExit(const QString &texto)
{
    bool ok = false;
    const qint64 numero = texto.trimmed().toLongLong(&ok);
    if (ok)
        abre(numero);
}

void TPrescricaoMedica::DBGrid1DblClick()
{
    const qint64 numero = NumeroMostrado();
    if (numero == 0)
        return;
    const QString paciente = NotaMed.fieldByName("NOMEPACIENTE").asString();
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Deseja realmente fazer a validação dessa prescrição: ") + QString::number(numero)
                                        + QStringLiteral(", Paciente ") + paciente + QStringLiteral(" ?"),
                                    Prompter::Yes | Prompter::No)
        == Prompter::mrNo)
        return;
    TDados *dados = ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr;
    const int usuario = dados ? dados->VendedorCODIGO() : ContextoSistema::atual().UsuarioEmUso.toInt();
    UnidadeDeTrabalho unidade(m_fatura);
    Query q(m_fatura);
    // Stores the user's code, while the list's query shows that user's name under the same column
    // name. confirma() comes last, so an exec() that throws never reaches it.
    q.setSql(QStringLiteral(
        "UPDATE NOTAMED SET FARMACIA_OK = 'S', FARMACIAUSER_OK = :USUARIO WHERE A_NOTAMED = :A_NOTAMED"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.setParam(QStringLiteral("A_NOTAMED"), numero);
    q.exec();
    unidade.confirma();
}

QString TPrescricaoMedica::ChaveImagens() const
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return {};
    return QStringLiteral("medicos") + NotaMed.fieldByName("A_MEDICOS").asString();
}

QByteArray TPrescricaoMedica::assinaturaDoPrescritor()
{
    if (!m_imagens)
        return {};
    const QString tipo = ChaveImagens();
    // A picture that comes back empty is skipped without a question. A refusal moves on to the
    // next name, so a prescriber with both pictures can bring up the question twice.
    for (const char *nome : {"ASSINATURA", "RUBRICA"}) {
        const QByteArray figura = ImageStore::figura(*m_imagens, tipo, QString::fromLatin1(nome));
        if (figura.isEmpty())
            continue;
        if (Prompter::current().message(Prompter::Kind::Information,
                                        QStringLiteral("Deseja adicionar a assinatura digitalizada do médico no prontuário?"),
                                        Prompter::Yes | Prompter::No)
            == Prompter::mrYes)
            return figura;
    }
    return {};
}

void TPrescricaoMedica::w_ImprimeClick()
{
    const qint64 numero = NumeroMostrado();
    if (numero == 0)
        return;
    // The signature question is asked while the request is being filled, before Imprime() is
    // called; refusing it leaves the signature empty and the print still goes ahead.
    RelatoriosPrescricao::PedidoPrescricao pedido;
    pedido.prescricao = QString::number(numero);
    pedido.imprime = DiretoImpressora;
    pedido.assinatura = assinaturaDoPrescritor();
    RelatoriosPrescricao::Imprime(pedido, nullptr);
}

// Both transactions come from the current context's sgbd, so the context and its sgbd must be set
// up before this constructor is used.
TPrescricaoMedica::TPrescricaoMedica(QObject *parent)
    : TPrescricaoMedica(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().sgbd->TransImagens(),
                        parent)
{
}
