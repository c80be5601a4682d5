// Moving through the requests a user may reach, the go-to box, the header's audit box and the
// list of earlier requests.

#include "requests/TCad_PV.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "core/FuncoesTexto.h"
#include "core/Mensagem.h"
#include "core/TDados.h"
#include "documento/CongelaDatasets.h"
#include "documento/FuncoesDocumento.h"
#include "data/Query.h"

#include <QSet>

namespace {

// Moves between requests, shows who wrote one and builds the list of earlier requests. Navigation
// finds a target number first and then opens it, reopening the current request and warning when
// there is none, except for the move to the first. The list queries share one helper that puts
// together the SQL, binds the parameters and opens the dataset. PedidoProprio narrows navigation
// and list alike to the user's own requests. The filter set by the screen lasts between calls, so
// sorting repeats the last search in another order.
const QString inicioArquivo = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
const QString finalArquivo = QStringLiteral("Atenção vc Já esta no Final do Arquivo");

} // namespace

// Checks that the number exists, and belongs to the user where that is required, before opening
// it. On false the request shown stays as it was.
bool TCad_PV::MostraPedido(qint64 numero, bool qualquerUsuario)
{
    if (numero <= 0)
        return false;
    QString sql = QStringLiteral("SELECT NUMERO FROM PV1 WHERE NUMERO = :NUMERO");
    QVariantMap params{{QStringLiteral("NUMERO"), numero}};
    if (PedidoProprio && !qualquerUsuario) {
        sql += QStringLiteral(" AND CODIGO = :USUARIO");
        params.insert(QStringLiteral("USUARIO"), usuario());
    }
    if (!numeroDaConsulta(sql, params))
        return false;
    abre(numero);
    return true;
}

NavegacaoDocumento TCad_PV::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    // A user's own requests are found by the filter on CODIGO; the number windows are set only for
    // the unrestricted search.
    if (PedidoProprio) {
        nav.filtro = QStringLiteral("CODIGO = :USUARIO");
        nav.valores = {{QStringLiteral("USUARIO"), usuario()}};
    } else {
        nav.janelaAnterior = 5000;
        nav.janelaUltimo = 6000;
    }
    return nav;
}

void TCad_PV::Navega(int tag)
{
    const qint64 atual = PedidoMostrado();
    const NavegacaoDocumento nav = navegacao();
    std::optional<qint64> destino;
    QString aviso;
    {
        // The datasets stay frozen until the block ends, so the warning after it appears once they
        // have been released.
        CongelaDatasets c({&PV1, &PV2, &PV3});
        switch (tag) {
        case 1:
            destino = nav.destino(AcoesCadastro::Primeiro, atual);
            break;
        case 2:
            destino = nav.destino(AcoesCadastro::Anterior, atual);
            if (!destino) {
                // Beyond the window the first request is the one before.
                const auto primeiro = nav.destino(AcoesCadastro::Primeiro, atual);
                // The first request counts only if it really lies before the current one. With 120
                // shown and 100 first, 100 is opened; with 100 shown, nothing lies before it and
                // the warning follows. A current number of 0 means no request is shown, so any
                // first one will do.
                if (primeiro && (*primeiro < atual || atual == 0))
                    destino = primeiro;
            }
            aviso = inicioArquivo;
            break;
        case 3:
            destino = nav.destino(AcoesCadastro::Proximo, atual);
            aviso = finalArquivo;
            break;
        case 4:
            destino = nav.destino(AcoesCadastro::Ultimo, atual);
            aviso = inicioArquivo;
            break;
        default:
            // An unknown tag leaves before anything is reopened.
            return;
        }
        if (destino)
            abre(*destino);
        else if (tag != 1)
            abre(atual);
    }
    if (!destino && tag != 1)
        Prompter::current().warning(aviso);
}

// ---------------------------------------------------------------- audit

QString TCad_PV::TextoAuditoria()
{
    if (!PV1.active() || PV1.isEmpty())
        return {};
    const bool comAlteracao = InteiroDoCampo(PV1.fieldByName("CODIGO")) != 0;
    return TextoAutoria(transFatura(), PV1, {"CODIGO", "DATA1", "A_CODIGO1", "DATA2"}, comAlteracao);
}

void TCad_PV::Auditoria()
{
    // A header being edited shows no audit box, and neither does an empty one.
    if (PV1.state() != Dataset::State::Browse || PV1.isEmpty())
        return;
    Mensagem(TextoAuditoria(), 1);
}

// ---------------------------------------------------------------- list of earlier requests

void TCad_PV::IniciaFiltro(const QDate &hoje)
{
    // The whole filter is reset first, so an old attendance number or sort order does not survive.
    Filtro = {};
    // The range covers yesterday and today: on 10 March it runs from 9 to 10 March.
    Filtro.de = hoje.addDays(-1);
    Filtro.ate = hoje;
    // Someone who signs requests starts with those confirmed but not yet authorised.
    if (AssinaSolicitacao) {
        Filtro.status = Status::NaoAutorizado;
        Filtro.confirmado = Confirmacao::Confirmado;
    }
}

void TCad_PV::IntervaloLista(int posicao, const QDate &hoje)
{
    Filtro.de = DataInicialIntervalo(posicao, hoje);
    Filtro.ate = DataFinalIntervalo(posicao, hoje);
}

// The conditions and the order are joined into the SQL as they come, so callers must pass fixed
// text or checked names and put values in params. Returns the number of rows in the list.
int TCad_PV::abreLista(const QStringList &condicoes, const QVariantMap &params, const QString &ordem)
{
    QStringList sql{
        QStringLiteral("SELECT PV1.NUMERO, PV1.DATA, PV1.DATAENTREGA, PV1.CODIGOINT, PV1.HORA, PV1.IMPRESSO, "
                       "PV1.NOTASAIDA, PV1.TRATAMENTO, PV1.ESTOQUE, PV1.PRESCRICAO, PV1.CCUSTO, CCUSTO.A_NOME, "
                       "PV1.ASS_GERENTE"),
        QStringLiteral("FROM PV1 LEFT JOIN CCUSTO ON CCUSTO.CCUSTO = PV1.CCUSTO")};
    sql << condicoes << ordem;
    // The list is closed before its text changes, and the parameters are set after it because they
    // belong to the new text.
    Lista.close();
    Lista.selectSql() = sql;
    for (auto it = params.begin(); it != params.end(); ++it)
        Lista.setParam(it.key(), it.value());
    struct Coluna {
        const char *campo, *titulo, *formato;
    };
    static const Coluna titulos[] = {
        {"NUMERO", "Código", nullptr},         {"DATA", "Data", "dd/mm/yyyy"},
        {"DATAENTREGA", "Data Entrega", "dd/mm/yyyy"}, {"CODIGOINT", "Atendimento", nullptr},
        {"HORA", "Hora", "hh:nn"},            {"IMPRESSO", "Confirmado", nullptr},
        {"NOTASAIDA", "Número da Saída", nullptr}, {"TRATAMENTO", "Tratamento", nullptr},
        {"ESTOQUE", "Estoque", nullptr},      {"PRESCRICAO", "Prescrição", nullptr},
        {"CCUSTO", "C.Custo", nullptr},       {"A_NOME", "Descrição do C.Custo", nullptr},
        {"ASS_GERENTE", "Autorizador", nullptr},
    };
    for (const Coluna &c : titulos) {
        Field &f = Lista.addField(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        // A null format leaves the field's display format alone.
        if (c.formato)
            f.setDisplayFormat(QLatin1String(c.formato));
    }
    Lista.open();
    return Lista.recordCount();
}

// Shows just the newest request, so the screen opens without reading a whole period. With no
// requests MAX gives NULL, which equals nothing, and the list is empty.
int TCad_PV::AbreListaInicial()
{
    if (PedidoProprio)
        return abreLista({QStringLiteral("WHERE PV1.NUMERO = (SELECT MAX(NUMERO) FROM PV1 WHERE CODIGO = :USUARIO)")},
                         {{QStringLiteral("USUARIO"), usuario()}}, QStringLiteral("ORDER BY PV1.NUMERO DESC"));
    return abreLista({QStringLiteral("WHERE PV1.NUMERO = (SELECT MAX(NUMERO) FROM PV1)")}, {},
                     QStringLiteral("ORDER BY PV1.NUMERO DESC"));
}

int TCad_PV::AbreLista()
{
    // The attendance box is read first: a text that is no number leaves the list as it was.
    const std::optional<qint64> atendimento = NumeroDigitado(Filtro.atendimento);
    QStringList sql{QStringLiteral("WHERE PV1.DATA BETWEEN :DE AND :ATE")};
    QVariantMap params{{QStringLiteral("DE"), QDateTime(Filtro.de, QTime(0, 0))},
                       {QStringLiteral("ATE"), QDateTime(Filtro.ate, QTime(0, 0))}};
    if (PedidoProprio) {
        sql << QStringLiteral("AND (PV1.CODIGO = :USUARIO)");
        params.insert(QStringLiteral("USUARIO"), usuario());
    }
    if (atendimento) {
        sql << QStringLiteral("AND PV1.CODIGOINT = :CODIGOINT");
        params.insert(QStringLiteral("CODIGOINT"), *atendimento);
    }
    // A missing signature may be stored as 0 or as NULL. NULL needs its own test, since a
    // comparison with it is not true in SQL.
    if (Filtro.status == Status::Autorizado)
        sql << QStringLiteral("AND (PV1.ASS_GERENTE > 0)");
    else if (Filtro.status == Status::NaoAutorizado)
        sql << QStringLiteral("AND ((PV1.ASS_GERENTE = 0) OR (PV1.ASS_GERENTE IS NULL))");
    // A NULL in IMPRESSO counts as 'N', so requests without a mark are listed as not confirmed.
    if (Filtro.confirmado == Confirmacao::Confirmado)
        sql << QStringLiteral("AND (PV1.IMPRESSO = 'S')");
    else if (Filtro.confirmado == Confirmacao::NaoConfirmado)
        sql << QStringLiteral("AND (COALESCE(PV1.IMPRESSO, 'N') = 'N')");
    // Only the list's own columns may name the order.
    static const QSet<QString> colunas{
        QStringLiteral("NUMERO"),   QStringLiteral("DATA"),       QStringLiteral("DATAENTREGA"),
        QStringLiteral("CODIGOINT"), QStringLiteral("HORA"),      QStringLiteral("IMPRESSO"),
        QStringLiteral("NOTASAIDA"), QStringLiteral("TRATAMENTO"), QStringLiteral("ESTOQUE"),
        QStringLiteral("PRESCRICAO"), QStringLiteral("CCUSTO"),   QStringLiteral("ASS_GERENTE")};
    const QString campo = Filtro.ordem.trimmed().toUpper();
    const QString direcao = Filtro.descendente ? QStringLiteral(" DESC") : QString();
    QString ordem;
    // A_NOME comes from the joined table and needs its own prefix. A name outside the set falls
    // back to NUMERO, so a column added to the list must be added to the set too or its title will
    // sort by number.
    if (campo == u"A_NOME")
        ordem = QStringLiteral("ORDER BY CCUSTO.A_NOME") + direcao;
    else if (colunas.contains(campo))
        ordem = QStringLiteral("ORDER BY PV1.") + campo + direcao;
    else
        ordem = QStringLiteral("ORDER BY PV1.NUMERO") + direcao;
    return abreLista(sql, params, ordem);
}

int TCad_PV::OrdenaLista(const QString &campo)
{
    // Each call turns the direction round, even when the column changes: after an ascending list,
    // a click on any title sorts descending.
    Filtro.descendente = !Filtro.descendente;
    Filtro.ordem = campo;
    return AbreLista();
}

void TCad_PV::MostraDaLista()
{
    if (!Lista.active() || Lista.isEmpty())
        return;
    // The owner check is skipped because both list queries have already applied it when
    // PedidoProprio is set.
    MostraPedido(Lista.fieldByName("NUMERO").asLargeInt(), true);
}
