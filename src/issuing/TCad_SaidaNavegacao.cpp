// Moving through the exits of the running stock, the toolbar steps over the header, the go-to
// boxes, the audit boxes, the signature for receipt, unlocking, the integrity check of the
// lines and the whole-class transfer.

#include "issuing/TCad_Saida.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/CongelaDatasets.h"
#include "documento/UnidadeDeTrabalho.h"
#include "ui/AcoesCadastro.h"


#include <cmath>

namespace {

bool vazioOuNulo(Dataset &ds, const char *campo)
{
    return ds.fieldByName(campo).asString().trimmed().isEmpty();
}

} // namespace

void TCad_Saida::instalaNavegacao()
{
    Lista.setObjectName(QStringLiteral("ListaSaidas"));
    struct Coluna {
        const char *campo;
        const char *titulo;
        const char *formato;
    };
    // In the grid's order; the patient's name comes after the attendance.
    const Coluna colunas[] = {
        {"IMPRESSO", "Ok", nullptr},          {"CODSAIDA", "Saida", nullptr},
        {"PEDIDO", "Pedido", nullptr},        {"PRESCRICAO", "Prescrição", nullptr},
        {"DATA", "Data", "dd/mm/yyyy"},       {"HORA", "Hora", "hh:nn"},
        {"CODIGOINT", "Prontuário", nullptr}, {"NOME", "Nome do Paciente", nullptr},
        {"CCUSTO", "CC", nullptr},            {"A_NOME", "Descrição do C.C.", nullptr},
        {"ASSINATURA1", "Usuário que Recebeu", nullptr}, {"DATA3", "Data", "dd/mm/yyyy hh:nn:ss"},
        {"CODIGO", "Quem Fez", nullptr},      {"TIPOSAIDA", "Tp Saida", nullptr},
    };
    for (const Coluna &c : colunas) {
        Field &f = qstrcmp(c.campo, "NOME") == 0
                       ? Lista.addCalculatedField(QStringLiteral("NOME"), FieldType::String, 60)
                       : Lista.addField(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        if (c.formato)
            f.setDisplayFormat(QLatin1String(c.formato));
    }
    Lista.fieldByName("A_NOME").setDisplayWidth(42);
    // Wide enough for the patient's whole name and the receiver's title; the printed mark is a
    // picture.
    Lista.fieldByName("NOME").setDisplayWidth(40);
    Lista.fieldByName("ASSINATURA1").setDisplayWidth(20);
    Lista.fieldByName("IMPRESSO").setDisplayWidth(3);
    Lista.onCalcFields.add(this, [this](Dataset &d) {
        const Field &atendimento = d.fieldByName("CODIGOINT");
        d.fieldByName("NOME")
            .setValue(atendimento.isNull() ? QString() : NomePaciente(atendimento.asLargeInt()));
    });
}

qint64 TCad_Saida::SaidaMostrada()
{
    if (!Saida1.active() || Saida1.isEmpty())
        return 0;
    const Field &f = Saida1.fieldByName("CODSAIDA");
    return f.isNull() ? 0 : f.asLargeInt();
}

NavegacaoDocumento TCad_Saida::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.filtro = QStringLiteral("STOK = :STOK");
    nav.valores = {{QStringLiteral("STOK"), Estoque}};
    nav.janelaAnterior = 10000;
    nav.janelaUltimo = 4000;
    nav.avisoInicio = QStringLiteral("Atenção você Já esta no Inicio do Arquivo");
    nav.avisoFinal = QStringLiteral("Atenção você Já esta no Final do Arquivo");
    return nav;
}

void TCad_Saida::Navega(int tag)
{
    if (!ChecaLoteValidade())
        return;
    if (tag == 4)
        return VaiParaUltimo();
    navegacao().move(AcoesCadastro::Acao(int(AcoesCadastro::Primeiro) + tag - 1), SaidaMostrada());
}

void TCad_Saida::VaiParaUltimo()
{
    NavegacaoDocumento nav = navegacao();
    if (nav.move(AcoesCadastro::Ultimo, SaidaMostrada()))
        return;
    // None of this stock near the generator: the newest exit of any stock shows.
    CongelaDatasets congela({&Saida1, &Saida2, &Saida3});
    const qint64 gerador = NumeroEsperado() - 1;
    const qint64 qualquer = numeroDaConsulta(QStringLiteral("SELECT MAX(CODSAIDA) FROM SAIDA1 WHERE CODSAIDA >= :G - 1000"),
                                             {{QStringLiteral("G"), gerador}})
                                .value_or(0);
    AbreSaida(qualquer);
}

void TCad_Saida::mostraOuUltima(qint64 codsaida, const QString &aviso)
{
    if (MostraSaida(codsaida))
        return;
    Prompter::current().warning(aviso);
    VaiParaUltima();
}

namespace {

// The number typed into a go-to box: nothing for an empty box or a number not above 0; a text
// that is no number is refused as such.
std::optional<qint64> numeroDigitado(const QString &caption, QString &digitado)
{
    QString valor;
    if (!Prompter::current().input(caption, QStringLiteral("Codigo..."), valor))
        return std::nullopt;
    digitado = TiraAcentos(valor.trimmed());
    if (digitado.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = digitado.toLongLong(&ok);
    if (!ok) {
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(digitado));
    }
    if (n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

void TCad_Saida::IrParaCodigo()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir Para"), t);
    if (!n)
        return;
    mostraOuUltima(*n, QStringLiteral("Registro ") + t + QStringLiteral(" não Encontrado! Favor verificar") + u'\r'
                           + QStringLiteral("se o registro esta no Estoque atual"));
}

void TCad_Saida::IrParaPedido()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir p/ Pedido"), t);
    if (!n)
        return;
    // PEDIDO names a request only on exits not made from a prescription.
    const qint64 c = numeroDaConsulta(QStringLiteral("SELECT FIRST 1 CODSAIDA FROM SAIDA1 WHERE PEDIDO = :PEDIDO "
                                                     "AND COALESCE(PRESCRICAO, 0) = 0 ORDER BY CODSAIDA"),
                                      {{QStringLiteral("PEDIDO"), *n}}).value_or(0);
    if (c == 0) {
        Prompter::current().warning(QStringLiteral("Pedido ainda não dispensado"));
        return;
    }
    mostraOuUltima(c, QStringLiteral("Pedido ") + t + QStringLiteral(" não Encontrado! Favor verificar") + u'\r'
                          + QStringLiteral("se o registro esta no Estoque atual"));
}

void TCad_Saida::IrParaPrescricao()
{
    QString t;
    const auto n = numeroDigitado(QStringLiteral("Ir p/ Prescrição"), t);
    if (!n)
        return;
    const qint64 c = numeroDaConsulta(
        QStringLiteral("SELECT FIRST 1 CODSAIDA FROM SAIDA1 WHERE PRESCRICAO = :PRESCRICAO ORDER BY CODSAIDA"),
        {{QStringLiteral("PRESCRICAO"), *n}}).value_or(0);
    if (c == 0) {
        Prompter::current().warning(QStringLiteral("Prescrição ainda não dispensado"));
        return;
    }
    mostraOuUltima(c, QStringLiteral("Registro não Encontrado!"));
}

// ---- toolbar

void TCad_Saida::InstalaAcoes()
{
    if (!Acoes)
        return;
    ligaAcoes(*Acoes);
    Acoes->auditoria = [this] { AuditoriaCabecalho(); };
}

bool TCad_Saida::ChecaLoteValidade()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("TIPOSAIDA").asString() == u"9"
        || Saida1.fieldByName("CODIGO").asInteger() != usuario() || ValidadeObrig.trimmed() != u"S" || !Saida2.active())
        return true;
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME, C.AGRUPAMENTO FROM SAIDA2 S2\n"
                            "JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
                            "JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                            "WHERE S2.CODSAIDA = :CODSAIDA AND S2.SEQUENCIA >= :SEQ\n"
                            "AND TRIM(C.OBRIGATORIOBARRAS) = 'S'\n"
                            "AND (COALESCE(TRIM(S2.LOTE), '') = '' OR S2.VALIDADE IS NULL)\n"
                            "ORDER BY S2.SEQUENCIA"));
    q.setParam(QStringLiteral("CODSAIDA"), SaidaMostrada());
    q.setParam(QStringLiteral("SEQ"), Saida2.isEmpty() ? 0 : Saida2.fieldByName("SEQUENCIA").asLargeInt());
    q.open();
    if (q.eof())
        return true;
    Prompter::current().error(QStringLiteral("Item sem lote e validade\r") + q.field(0).asString() + QStringLiteral(" - ")
                              + q.field(1).asString() + u'\r'
                              + QStringLiteral("É obrigatorio informar lote e validade para qualquer produto") + u'\r'
                              + QStringLiteral("conf. parametro empresa \"VALIDADEOBRIGTUDO\", agrupamento:")
                              + q.field(2).asString());
    if (HabilitaImpressao)
        HabilitaImpressao();
    return false;
}

bool TCad_Saida::ChecaControladoConsignado()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("TIPOSAIDA").asString() == u"9" || !Saida2.active())
        return true;
    struct Regra {
        bool ligada;
        const char *condicao;
        const char *titulo;
        const char *parametro;
    };
    const Regra regras[] = {
        {Itens.LoteObrigControlado, "(P.CONTROLADO = 'S' OR P.ANTIBIOTICO = 'S')",
         "Item de antibiotico/controlado sem lote e validade", "Lote/ValidadeObrigControlado"},
        {Itens.LoteObrigConsig, "P.CONSIGNADO = 'S'", "Item de Consignado sem lote e validade", "Lote/ValidadeObrigConsig"},
    };
    for (const Regra &r : regras) {
        if (!r.ligada)
            continue;
        Query q(Saida2.transaction());
        q.setSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME FROM SAIDA2 S2\n"
                                "JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
                                "JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                                "WHERE S2.CODSAIDA = :CODSAIDA AND S2.SEQUENCIA >= :SEQ\n"
                                "AND TRIM(C.OBRIGATORIOBARRAS) = 'S' AND ")
                 + QLatin1String(r.condicao)
                 + QStringLiteral("\nAND (COALESCE(TRIM(S2.LOTE), '') = '' OR S2.VALIDADE IS NULL)\n"
                                  "ORDER BY S2.SEQUENCIA"));
        q.setParam(QStringLiteral("CODSAIDA"), SaidaMostrada());
        q.setParam(QStringLiteral("SEQ"),
                   Saida2.isEmpty() ? 0 : Saida2.fieldByName("SEQUENCIA").asLargeInt());
        q.open();
        if (q.eof())
            continue;
        Prompter::current().error(QLatin1String(r.titulo) + u'\r' + q.field(0).asString() + QStringLiteral(" - ")
                                  + q.field(1).asString() + u'\r'
                                  + QStringLiteral("É obrigatorio informar lote e validade para este produto") + u'\r'
                                  + QStringLiteral("conf. parametro empresa \"") + QLatin1String(r.parametro)
                                  + u'"');
        if (HabilitaImpressao)
            HabilitaImpressao();
        return false;
    }
    return true;
}

void TCad_Saida::Incluir()
{
    if (Saida1.active() && !Saida1.isEmpty() && Saida1.fieldByName("CODIGO").asInteger() == usuario()) {
        if (!ChecaLoteValidade())
            return;
        if (!ChecaControladoConsignado())
            return;
    }
    if (!Saida1.active())
        Saida1.open();
    if (Saida2.active())
        Saida2.first();
    Saida1.append();
}

void TCad_Saida::Alterar()
{
    if (Saida1.active() && !Saida1.isEmpty() && Saida1.fieldByName("TIPOSAIDA").asString() != u"9"
        && Saida1.fieldByName("CODIGO").asInteger() == usuario() && !ChecaLoteValidade())
        return;
    if (!Saida1.active())
        Saida1.open();
    Saida1.edit();
}

void TCad_Saida::Gravar()
{
    if (!Saida1.isEditing())
        return;
    if (vazioOuNulo(Saida1, "CCUSTO")) {
        recusa(Prompter::Kind::Error, QStringLiteral("É necessário indicar o centro de custo para continuar"));
    }
    if (Saida1.state() == Dataset::State::Insert) {
        // The header is read again by the key its insert returned (never by "the newest exit
        // of this user", which another workstation's exit can be).
        Saida1.post();
    } else {
        const qint64 numero = SaidaMostrada();
        Saida1.post();
        if (SaidaMostrada() != numero)
            AbreSaida(numero);
        CongelaDatasets congela({&Saida2});
        Saida2.close();
        Saida2.open();
        const QVariant ccusto = Saida1.fieldByName("CCUSTO").value();
        const QVariant data = Saida1.fieldByName("DATA").value();
        for (Saida2.first(); !Saida2.eof(); Saida2.next()) {
            if (Saida2.fieldByName("CCUSTO").value() == ccusto
                && Saida2.fieldByName("DATA").value() == data)
                continue;
            Saida2.edit();
            Saida2.fieldByName("CCUSTO").setValue(ccusto);
            Saida2.fieldByName("DATA").setValue(data);
            Saida2.post();
        }
        if (EntradaPacientePendente != 0) {
            const qint64 entrada = EntradaPacientePendente;
            EntradaPacientePendente = 0;
            Query q(Saida2.transaction());
            q.setSql(QStringLiteral("SELECT NUMERO, QUANTIDADE * FATOR AS QUANTIDADE FROM ENTRA2 WHERE ENTRADA = :ENTRADA"));
            q.setParam(QStringLiteral("ENTRADA"), entrada);
            q.open();
            for (; !q.eof(); q.next()) {
                Saida2.append();
                Saida2.fieldByName("CODIGOMM").setValue(q.field(0).asLargeInt());
                Saida2.fieldByName("QUANTIDADE").setValue(QVariant::fromValue(q.field(1).asDecimal()));
                Saida2.post();
            }
        }
    }
    if (DispensaDiretoCodigoBarras && MostraCodigoBarras)
        MostraCodigoBarras();
}

void TCad_Saida::depoisDeCancelarCabecalho(bool)
{
    if (!Saida2.active())
        Saida2.open();
}

void TCad_Saida::Excluir()
{
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        return;
    if (Saida2.isEditing())
        Saida2.cancel();
    // Every guard runs before anything goes; the request is released only when it is still
    // marked as served by this exit.
    ExcluiSaida();
    VaiParaUltima();
}

// ---- audit

namespace {

QString nomeUsuario(Transaction &tr, qint64 codigo)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString();
}

} // namespace

QString TCad_Saida::TextoAuditoriaCabecalho()
{
    Transaction &fatura = transFatura();
    const qint64 criador = Saida1.fieldByName("CODIGO").asLargeInt();
    const qint64 alterou = Saida1.fieldByName("A_CODIGO1").asLargeInt();
    const qint64 assinou = Saida1.fieldByName("ASSINATURA1").asLargeInt();
    const QString nCriador = nomeUsuario(fatura, criador);
    const QString nAlterou = alterou != 0 ? nomeUsuario(fatura, alterou) : QString();
    const QString nAssinou = assinou != 0 ? nomeUsuario(fatura, assinou) : QString();
    const QString d1 = Saida1.fieldByName("DATA1").asString(), d2 = Saida1.fieldByName("DATA2").asString(),
                  d3 = Saida1.fieldByName("DATA3").asString();
    if (criador != 0)
        return QStringLiteral("Responsável pela inclusão:") + nCriador + QStringLiteral(".\rData da Inclusão.:") + d1
               + QStringLiteral(".\rResponsável pela Ultima Alteração:") + nAlterou
               + QStringLiteral(".\rData da Alteração:") + d2 + QStringLiteral(".\rResponsável por Receber o Pedido:")
               + nAssinou + QStringLiteral(".\rData do Recebimento:") + d3;
    return QStringLiteral("Responsável pela inclusão:") + nCriador + QStringLiteral("\rData da Inclusão:") + d1
           + QStringLiteral("\rResponsável por Receber o Pedido:") + nAssinou + QStringLiteral(".\rData do Recebimento:")
           + d3;
}

void TCad_Saida::AuditoriaCabecalho()
{
    if (Saida1.active() && !Saida1.isEmpty() && !Saida1.isEditing())
        Prompter::current().information(TextoAuditoriaCabecalho());
}

QString TCad_Saida::TextoAuditoriaItem()
{
    Transaction &fatura = transFatura();
    auto quem = [&fatura](const QString &codigo, QString &depto) {
        Query q(fatura);
        q.setSql(QStringLiteral("SELECT Usuarios.A_NOME, Depto.NOME AS NOME FROM USUARIOS\n"
                                "LEFT JOIN DEPTO Depto ON (Depto.DEPTO=Usuarios.DEPTO )\n"
                                "WHERE Usuarios.CODIGO=:CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo.toLongLong());
        q.open();
        if (q.eof())
            return QString();
        depto = q.field(1).isNull() ? QString() : q.field(1).asString();
        return q.field(0).asString();
    };
    const QString user1 = Saida2.fieldByName("USER1").asString().trimmed(),
                  user2 = Saida2.fieldByName("USER2").asString().trimmed();
    const QString rastreio = Saida2.fieldByName("CODIGOBARRA").asString().trimmed();
    const QString parteRastreio = rastreio.startsWith(u'R', Qt::CaseInsensitive)
                                      ? QStringLiteral("\r\rRastreabilidade: ") + rastreio
                                      : QString();
    QString d1, d2;
    const QString n1 = quem(user1, d1);
    if (!user2.isEmpty()) {
        const QString n2 = quem(user2, d2);
        QString t;
        if (!n1.isEmpty())
            t += QStringLiteral("Responsável pela inclusão/Geração: ") + user1 + QStringLiteral(" - ") + n1 + u'\r'
                 + QStringLiteral("Departamento do Usuário: ") + d1 + u'\r' + QStringLiteral("Data da inclusão: ")
                 + Saida2.fieldByName("DATAUSER1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP"))
            t += QStringLiteral("Ip da máquina de inclusao:") + Saida2.fieldByName("IP").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO"))
            t += QStringLiteral("Versão na inclusao:") + Saida2.fieldByName("VERSAO").asString() + u'\r';
        t += QStringLiteral("\rResponsável pela ultima alteração: ") + user2 + QStringLiteral(" - ") + n2 + u'\r'
             + QStringLiteral("Departamento do Usuário: ") + d2 + u'\r' + QStringLiteral("Data da alteração: ")
             + Saida2.fieldByName("DATAUSER2").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP1"))
            t += QStringLiteral("Ip da máquina da alteração:") + Saida2.fieldByName("IP1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO1"))
            t += QStringLiteral("Versão na alteração:") + Saida2.fieldByName("VERSAO1").asString();
        return t + parteRastreio;
    }
    if (!user1.isEmpty() && user1 != u"0") {
        QString t = QStringLiteral("Responsável pela inclusão: ") + user1 + QStringLiteral(" - ") + n1 + u'\r'
                    + QStringLiteral("Departamento do Usuário: ") + d1 + u'\r' + QStringLiteral("Data da inclusão: ")
                    + Saida2.fieldByName("DATAUSER1").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "IP"))
            t += QStringLiteral("Ip da máquina da inclusao:") + Saida2.fieldByName("IP").asString() + u'\r';
        if (!vazioOuNulo(Saida2, "VERSAO"))
            t += QStringLiteral("Versão na inclusao:") + Saida2.fieldByName("VERSAO").asString();
        return t + parteRastreio;
    }
    return QStringLiteral("Nenhuma Informação Disponível sobre autoria da informação");
}

void TCad_Saida::AuditoriaItem()
{
    if (Saida2.active() && !Saida2.isEmpty())
        Prompter::current().information(TextoAuditoriaItem());
}

void TCad_Saida::AuditoriaKit()
{
    if (!Saida3.active() || Saida3.isEmpty())
        return;
    MostraAuditoria(Saida3.fieldByName("USER1").asString(), Saida3.fieldByName("USER2").asString(),
                    Saida3.fieldByName("DATA1").asString(), Saida3.fieldByName("DATA2").asString(),
                    Saida3.fieldByName("IP").asString(), Saida3.fieldByName("VERSAO").asString(),
                    Saida3.fieldByName("IP1").asString(), Saida3.fieldByName("VERSAO1").asString());
}

// ---- signature, unlock, integrity

void TCad_Saida::Assina()
{
    if (!Saida1.active() || Saida1.isEmpty())
        return;
    if (!Saida2.active() || Saida2.isEmpty()) {
        Prompter::current().error(QStringLiteral("Saída sem produto. impossível assinatura"));
        return;
    }
    if (Saida1.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        Prompter::current().warning(QStringLiteral("Atenção antes de assinar é necessário imprimir"));
        return;
    }
    if (Saida1.fieldByName("ASSINATURA1").asLargeInt() != 0) {
        Prompter::current().error(QStringLiteral("Saida já foi assinada digitalmente. impossível modificar,\r"
                                                 "Tecle F12 e Veja quem assinou digitalmente"));
        return;
    }
    int autor = 0;
    if (!vazioOuNulo(Saida1, "PEDIDO")) {
        autor = int(numeroDaConsulta(QStringLiteral("SELECT CODIGO FROM PV1 WHERE NUMERO = :NUMERO"),
                                     {{QStringLiteral("NUMERO"), Saida1.fieldByName("PEDIDO").asLargeInt()}})
                        .value_or(0));
    }
    if (!AssinaturaPapel)
        return;
    const std::optional<int> quem = AssinaturaPapel(autor);
    if (!quem)
        return;
    Saida1.edit();
    Saida1.fieldByName("ASSINATURA1").setValue(*quem);
    const QDateTime agora = QDateTime::currentDateTime();
    Saida1.fieldByName("DATA3")
        .setValue(QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())));
    Saida1.post();
}

void TCad_Saida::Destrava()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.fieldByName("IMPRESSO").asString().trimmed() != u"S")
        return;
    if (Prompter::current().message(Prompter::Kind::Confirmation,
                                    QStringLiteral("Deseja destravar Saída\rCódigo: ") + QString::number(SaidaMostrada()),
                                    Prompter::Yes | Prompter::No)
        != Prompter::mrYes)
        return;
    Saida1.edit();
    Saida1.fieldByName("IMPRESSO").setValue(QStringLiteral("N"));
    Saida1.post();
}

bool TCad_Saida::PodeDestravar() const
{
    return LeParametroUsuario(QStringLiteral("DesbSaidaImp"), QStringLiteral("main")).trimmed() == u"S";
}

bool TCad_Saida::OfereceTransfGeral()
{
    return usuario() == 1 && SaidaMostrada() != 0 && Saida1.fieldByName("TIPOSAIDA").asString().trimmed() == u"4";
}

bool TCad_Saida::VerificaIntegridade()
{
    const qint64 cod = SaidaMostrada();
    if (cod == 0)
        return false;
    // Straight to the table: the lines' own rules would refuse or restamp what is only a repair.
    Transaction &tr = Saida2.transaction();
    qint64 corrigidas = 0;
    {
        UnidadeDeTrabalho unidade(tr);
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE SAIDA2 SET MOVSTOK = :STOK WHERE CODSAIDA = :CODSAIDA "
                                "AND MOVSTOK IS DISTINCT FROM :STOK"));
        q.setParam(QStringLiteral("STOK"), Saida1.fieldByName("STOK").asString());
        q.setParam(QStringLiteral("CODSAIDA"), cod);
        corrigidas = q.exec();
        unidade.confirma();
    }
    Prompter::current().warning(corrigidas > 0 ? QStringLiteral("Verificação concluida com erros")
                                               : QStringLiteral("Verificação concluida sem erros"));
    Saida2.close();
    Saida2.open();
    return corrigidas > 0;
}

// ---- whole-class transfer

std::vector<TCad_Saida::LinhaTransferencia> TCad_Saida::DivideTransferencia(Decimal saldo,
                                                                            const std::vector<LoteSaldo> &lotes)
{
    const auto inteiro = [](Decimal v) { return v.rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64(); };
    std::vector<LinhaTransferencia> linhas;
    if (lotes.empty()) {
        linhas.push_back({QString(), QVariant(), inteiro(saldo)});
        return linhas;
    }
    qint64 resta = inteiro(saldo);
    for (const LoteSaldo &l : lotes) {
        if (resta <= 0)
            break;
        const qint64 qtde = inteiro(l.qtde);
        resta -= qtde;
        linhas.push_back({l.lote, l.validade, resta < 0 ? qtde + resta : qtde});
    }
    if (resta > 0)
        linhas.push_back({QString(), QVariant(), resta});
    return linhas;
}

void TCad_Saida::TransfGeral()
{
    if (SaidaMostrada() == 0)
        return;
    QString classe = QStringLiteral("0");
    if (!Prompter::current().input(QStringLiteral("Classicação"), QStringLiteral("Código (0-Todos, X-Desiste)"), classe))
        return;
    classe = classe.trimmed();
    if (classe.compare(u"X", Qt::CaseInsensitive) == 0)
        return;
    bool ok = false;
    const qint64 tipo = classe.toLongLong(&ok);
    if (!ok) {
        Prompter::current().error(QStringLiteral("'%1' não é um número válido").arg(classe));
        return;
    }
    // Products with no activity flag count as active; only "N" is inactive.
    Query produtos(Saida2.transaction());
    produtos.setSql(QStringLiteral("SELECT PD.PRODUTO, PD.SALDO FROM PRODSTOK PD\n"
                                   "INNER JOIN PRODUTOS P ON (P.NUMERO=PD.PRODUTO)\n"
                                   "WHERE PD.STOK = :STOK AND (:TIPO = 0 OR P.TIPO = :TIPO)\n"
                                   "AND COALESCE(P.ATIVO, 'S') = 'S'\n"
                                   "ORDER BY PD.PRODUTO"));
    produtos.setParam(QStringLiteral("STOK"), Estoque.toLongLong());
    produtos.setParam(QStringLiteral("TIPO"), tipo);
    produtos.open();
    struct Produto {
        qint64 numero;
        Decimal saldo;
    };
    std::vector<Produto> lista;
    for (; !produtos.eof(); produtos.next())
        lista.push_back({produtos.field(0).asLargeInt(), produtos.field(1).asDecimal()});
    produtos.close();

    for (const Produto &p : lista) {
        if (p.saldo < Decimal(1))
            continue;
        Query q(Saida2.transaction());
        q.setSql(QStringLiteral("SELECT lote, validade, SUM(qtde) AS qtde from lotevalidade(:PRODUTO, :STOK)\n"
                                "WHERE VALIDADE>=CURRENT_DATE\n"
                                "group by 1, 2 having sum(qtde) > 0\n"
                                "order by 2 DESC, 1"));
        q.setParam(QStringLiteral("PRODUTO"), p.numero);
        q.setParam(QStringLiteral("STOK"), Estoque.toLongLong());
        q.open();
        std::vector<LoteSaldo> lotes;
        for (; !q.eof(); q.next())
            lotes.push_back({q.field(0).asString(), q.field(1).value(), q.field(2).asDecimal()});
        q.close();
        for (const LinhaTransferencia &l : DivideTransferencia(p.saldo, lotes)) {
            try {
                Saida2.append();
                Saida2.fieldByName("CODIGOMM").setValue(p.numero);
                Saida2.fieldByName("QUANTIDADE").setValue(l.quantidade);
                if (!l.lote.isEmpty()) {
                    Saida2.fieldByName("LOTE").setValue(l.lote);
                    Saida2.fieldByName("VALIDADE").setValue(l.validade);
                }
                Saida2.post();
            } catch (const SilentAbort &) {
                if (Saida2.isEditing())
                    Saida2.cancel();
            }
        }
    }
}
