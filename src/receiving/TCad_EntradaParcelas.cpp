// The entry's instalments (ENTRA3), cost apportionment (ENTRA4), service activity codes, the
// rows handed to the label screen and the search by invoice number.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {


Transaction *transFinanceiro()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
        return nullptr;
    return ContextoSistema::atual().sgbd->TransFinanceiro();
}

// A typed whole number; the platform's conversion message otherwise.
qint64 inteiroDigitado(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

} // namespace

std::optional<Decimal> TCad_Entrada::ValorNovaParcela()
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), NumeroAtual());
    if (q.singleValue().toInt() > 0)
        return std::nullopt;
    return Entra1.fieldByName("LIQUIDO").asDecimal().rounded(4, Decimal::Rounding::HalfEven);
}

void TCad_Entrada::Entra3VENCIMENTOValidate(const QDate &vencimento)
{
    const QDate nf = Entra1.fieldByName("DATAENTR").asDate();
    if (vencimento.isValid() && nf.isValid() && vencimento < nf)
        Prompter::current().warning(QStringLiteral("Data de Vencimento < que data de Entrada"));
}

void TCad_Entrada::Entra3PREVISAOValidate(const QDate &previsao)
{
    const QDate nf = Entra1.fieldByName("DATAENTR").asDate();
    if (previsao.isValid() && nf.isValid() && previsao < nf)
        Prompter::current().warning(QStringLiteral("Data de Previsão < que data de Entrada"));
}

TCad_Entrada::ParcelaNova TCad_Entrada::ParcelaPeloVencimento(const QDate &vencimento)
{
    // DIFERENCA is computed by the database: read it fresh rather than from the shown row.
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT DIFERENCA FROM ENTRA1 WHERE NUMERO = :E"));
    q.setParam(QStringLiteral("E"), NumeroAtual());
    q.open();
    return {vencimento, q.eof() ? Decimal() : q.fieldByName("DIFERENCA").asDecimal()};
}

TCad_Entrada::Rateio TCad_Entrada::NovoRateio()
{
    Rateio r;
    const Decimal liquido =
        Entra1.fieldByName("LIQUIDO").asDecimal().rounded(2, Decimal::Rounding::HalfEven);
    Query soma(m_trZelva);
    soma.setSql(QStringLiteral("SELECT SUM(VALOR) AS VALOR FROM ENTRA4 WHERE NUMEROCPR = :E"));
    soma.setParam(QStringLiteral("E"), NumeroAtual());
    const QVariant s = soma.singleValue();
    const Decimal jaRateado = s.isValid() && !s.isNull() ? Convert::toDecimal(s).rounded(2, Decimal::Rounding::HalfEven)
                                                         : Decimal();
    r.valor = jaRateado > Decimal() ? liquido - jaRateado : liquido;

    const qint64 ccusto = Entra1.fieldByName("CCUSTO").asLargeInt();
    const QVariant centroFin = estoque(QStringLiteral("CENTROCUSTOFIN"));
    const bool estoqueSemCentroFin = !centroFin.isValid() || centroFin.isNull() || centroFin.toLongLong() == 0;
    if (estoqueSemCentroFin && parametroUsuario(QStringLiteral("NaoAddCCustoNatOper")) != u"S" && ccusto > 0)
        r.depto = ccusto;

    Query f(m_trZelva);
    f.setSql(QStringLiteral("SELECT CUSTOS FROM CADASTRO WHERE FORNECEDOR = :F"));
    f.setParam(QStringLiteral("F"), Entra1.fieldByName("CLIFOR").asLargeInt());
    const qint64 custos = f.singleValue().toLongLong();
    if (custos > 0)
        r.custos = custos;
    return r;
}

std::optional<QString> TCad_Entrada::nomeFinanceiro(const QString &tabela, const QString &chave, qint64 codigo)
{
    Transaction *tr = transFinanceiro();
    if (!tr)
        return std::nullopt;
    Query q(*tr);
    q.setSql(QStringLiteral("SELECT A_NOME FROM %1 WHERE %2 = :C").arg(tabela, chave));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.fieldByName("A_NOME").asString();
}

QString TCad_Entrada::NomeCustos(qint64 custos)
{
    return nomeFinanceiro(QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"), custos).value_or(QString());
}

QString TCad_Entrada::NomeDepto(qint64 depto)
{
    return nomeFinanceiro(QStringLiteral("DEPARTAMENTO"), QStringLiteral("DEPTO"), depto).value_or(QString());
}

void TCad_Entrada::CopiarParaCCustosClick()
{
    ChecaTravaEntrada();
    const qint64 numero = NumeroAtual();
    if (numero <= 0)
        return;
    Prompter &p = Prompter::current();
    struct Linha {
        qint64 depto, custos;
        Decimal valor;
    };
    QList<Linha> novas;

    if (parametro(QStringLiteral("RateioEntradaNatOp")) != u"S") {
        Query existe(m_trZelva);
        existe.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = :E"));
        existe.setParam(QStringLiteral("E"), numero);
        if (existe.singleValue().toInt() > 0)
            recusa(Prompter::Kind::Error,
                          QStringLiteral("Já existe uma definicção de Centro de custos. Impossível copiar"));
        Query forn(m_trZelva);
        forn.setSql(QStringLiteral("SELECT CUSTOS FROM CADASTRO WHERE FORNECEDOR = :F"));
        forn.setParam(QStringLiteral("F"), Entra1.fieldByName("CLIFOR").asLargeInt());
        const QVariant padrao = forn.singleValue();
        QString natureza = padrao.isValid() && !padrao.isNull() ? padrao.toString() : QString();
        if (!p.input(QStringLiteral("Código Nat. Operação"), QStringLiteral("Código"), natureza))
            return;
        const qint64 custos = inteiroDigitado(natureza);
        QString departamento;
        if (!p.input(QStringLiteral("Código Departamento"), QStringLiteral("Código"), departamento))
            return;
        const qint64 depto = inteiroDigitado(departamento);
        Query parcelas(m_trZelva);
        parcelas.setSql(QStringLiteral("SELECT VALOR FROM ENTRA3 WHERE NUMERO = :E ORDER BY VENCIMENTO, SEQUENCIA"));
        parcelas.setParam(QStringLiteral("E"), numero);
        for (parcelas.open(); !parcelas.eof(); parcelas.next())
            novas.append({depto, custos, parcelas.fieldByName("VALOR").asDecimal()});
    } else {
        const qint64 centroFin = estoque(QStringLiteral("CENTROCUSTOFIN")).toLongLong();
        Query grupos(m_trZelva);
        grupos.setSql(QStringLiteral("SELECT P.CONTAS, SUM(E2.LIQUIDO) AS TOTAL FROM ENTRA2 E2 "
                                     "JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO WHERE E2.ENTRADA = :E "
                                     "GROUP BY P.CONTAS ORDER BY P.CONTAS DESC"));
        grupos.setParam(QStringLiteral("E"), numero);
        for (grupos.open(); !grupos.eof(); grupos.next())
            novas.append({centroFin, grupos.fieldByName("CONTAS").asString().trimmed().toLongLong(),
                          grupos.fieldByName("TOTAL").asDecimal()});
    }

    // All the rows of one copy go in together: a failure leaves the apportionment as it was,
    // so pressing the button again never doubles what was already copied.
    Transaction tr(m_trZelva.database());
    UnidadeDeTrabalho unidade(tr);
    Query ins(tr);
    ins.setSql(QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) "
                              "VALUES (0, :E, :C, :D, :V)"));
    for (const Linha &l : novas) {
        ins.setParam(QStringLiteral("E"), numero);
        ins.setParam(QStringLiteral("C"), l.custos);
        ins.setParam(QStringLiteral("D"), l.depto);
        ins.setParam(QStringLiteral("V"), QVariant::fromValue(l.valor));
        ins.exec();
    }
    unidade.confirma();
    if (parametro(QStringLiteral("RateioEntradaNatOp")) != u"S")
        p.warning(QStringLiteral("Cópia realizada com sucesso"));
}

QString TCad_Entrada::ServicosATIVIDADEFEDERALValidate(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    const QString procurado = c.left(2) + u'.' + c.mid(2, 2);
    Transaction *tr = transFinanceiro();
    if (tr) {
        Query q(*tr);
        q.setSql(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CNES_EMPRESA WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), procurado);
        q.open();
        if (!q.eof())
            return q.fieldByName("DESCRICAO").asString();
    }
    recusa(Prompter::Kind::Error, QStringLiteral("Atividade não encontrada"));
}

QList<QStringList> TCad_Entrada::LinhasEtiqueta()
{
    QList<QStringList> linhas{{QString(), QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Lote"),
                               QStringLiteral("Validade"), QStringLiteral("Quantidade"), QStringLiteral("Tipo"),
                               QStringLiteral("Chave")}};
    const bool rastreia = estoque(QStringLiteral("RASTREABILIDADE")).toString().trimmed() == u"S";
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT E2.SEQUENCIA, E2.NUMERO, E2.LOTE, E2.VALIDADE, E2.QUANTIDADE, E2.FATOR, "
                            "P.A_NOME, P.CODIGOBARRA FROM ENTRA2 E2 LEFT JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO "
                            "WHERE E2.ENTRADA = :E ORDER BY E2.SEQUENCIA"));
    q.setParam(QStringLiteral("E"), NumeroAtual());
    int n = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QString produto = q.fieldByName("NUMERO").asString();
        const QString sequencia = q.fieldByName("SEQUENCIA").asString();
        const QString tipo = q.fieldByName("CODIGOBARRA").asString().trimmed();
        const QString codigo = tipo == u"1"                ? u'1' + produto
                               : tipo == u"2" && rastreia ? u'2' + sequencia
                                                           : produto;
        const QDate validade = q.fieldByName("VALIDADE").asDate();
        const Decimal fator = q.fieldByName("FATOR").isNull()
                                  ? Decimal(1)
                                  : q.fieldByName("FATOR").asDecimal();
        const Decimal quantidade = q.fieldByName("QUANTIDADE").asDecimal() * fator;
        linhas.append({QString::number(++n), codigo, q.fieldByName("A_NOME").asString(),
                       q.fieldByName("LOTE").asString(),
                       validade.isValid() && validade >= QDate(2020, 1, 1) ? validade.toString(QStringLiteral("dd/MM/yy"))
                                                                           : QString(),
                       quantidade.rounded(0, Decimal::Rounding::HalfAwayFromZero).toString(0), tipo, sequencia});
    }
    return linhas;
}

void TCad_Entrada::BitBtn1Click()
{
    if (abreEtiquetas && NumeroAtual() > 0)
        abreEtiquetas(QStringLiteral("Impressão de Etiqueta"), LinhasEtiqueta());
}

void TCad_Entrada::BuscaPorNotaFiscalClick()
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), resposta))
        return;
    resposta = resposta.trimmed();
    if (resposta.isEmpty())
        return;
    const qint64 nf = inteiroDigitado(resposta);
    if (nf <= 0)
        return;
    const qint64 atual = NumeroAtual();
    if (abreCondicao(QStringLiteral("WHERE E.NUMERONF = :NF AND E.NUMERO < :ATUAL AND E.STOK = :STOK"),
                     {{QStringLiteral("NF"), resposta}, {QStringLiteral("ATUAL"), atual}, {QStringLiteral("STOK"), NumEstoque}}))
        return;
    if (abreCondicao(QStringLiteral("WHERE E.NUMERONF = :NF AND E.NUMERO > :ATUAL AND E.STOK = :STOK"),
                     {{QStringLiteral("NF"), resposta}, {QStringLiteral("ATUAL"), atual}, {QStringLiteral("STOK"), NumEstoque}}))
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado!"));
    VaiParaUltimo();
}

void TCad_Entrada::montaParcelas()
{
    Entra3.setObjectName(QStringLiteral("Entra3"));
    Entra3.setSelectSql(QStringLiteral("SELECT * FROM ENTRA3\nWHERE NUMERO = :NUMERO\nORDER BY SEQUENCIA"));
    Entra3.setTable(QStringLiteral("ENTRA3"), QStringLiteral("SEQUENCIA"));
    Entra3.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA3"));
    Entra3.setCommitAfterPost(true);
    Entra3.setMaster(&Entra1);
    Entra3.addField(QStringLiteral("VENCIMENTO")).setDisplayLabel(QStringLiteral("Vencimento"));
    Entra3.addField(QStringLiteral("PREVISAO")).setDisplayLabel(QStringLiteral("Previsão"));
    Entra3.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    Entra3.fieldByName("VENCIMENTO").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Entra3.fieldByName("PREVISAO").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Entra3.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    GuardasDetalhes().instala(ParteDocumento::Linha, Entra3, this, [this] { return Estado(); });
    Entra3.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("NUMERO").setValue(NumeroAtual());
        if (const std::optional<Decimal> v = ValorNovaParcela())
            ds.fieldByName("VALOR").setAsDecimal(*v);
    });
    Entra3.fieldByName("VENCIMENTO").onValidate.add(this, [this](Field &f) {
        Entra3VENCIMENTOValidate(f.asDate());
    });
    Entra3.fieldByName("VENCIMENTO").onChange.add(this, [this](Field &f) {
        if (Entra3.state() != Dataset::State::Insert || !Entra3.fieldByName("PREVISAO").isNull()
            || !f.asDate().isValid())
            return;
        const ParcelaNova nova = ParcelaPeloVencimento(f.asDate());
        Entra3.fieldByName("PREVISAO").setAsDate(nova.previsao);
        Entra3.fieldByName("VALOR").setAsDecimal(nova.valor);
    });
    Entra3.fieldByName("PREVISAO").onValidate.add(this, [this](Field &f) {
        Entra3PREVISAOValidate(f.asDate());
    });
    Entra3.afterPost.add(this, [this](Dataset &ds) { releCabecalho(ds); });
    Entra3.afterDelete.add(this, [this](Dataset &ds) { releCabecalho(ds); });

    Entra4.setObjectName(QStringLiteral("Entra4"));
    Entra4.setSelectSql(QStringLiteral("SELECT * FROM ENTRA4\nWHERE NUMEROCPR = :NUMERO\nORDER BY SEQUENCIA"));
    Entra4.setTable(QStringLiteral("ENTRA4"), QStringLiteral("SEQUENCIA"));
    Entra4.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA4"));
    Entra4.setCommitAfterPost(true);
    Entra4.setMaster(&Entra1);
    Entra4.addField(QStringLiteral("CUSTOS")).setDisplayLabel(QStringLiteral("Nat. Operação"));
    Entra4.addField(QStringLiteral("DEPTO")).setDisplayLabel(QStringLiteral("C. Custos"));
    Entra4.addField(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    Entra4.fieldByName("VALOR").setDisplayFormat(QStringLiteral("#,##0.00"));
    GuardasDetalhes().instala(ParteDocumento::Linha, Entra4, this, [this] { return Estado(); });
    Entra4.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("NUMEROCPR").setValue(NumeroAtual());
        const Rateio r = NovoRateio();
        ds.fieldByName("VALOR").setAsDecimal(r.valor);
        if (r.depto)
            ds.fieldByName("DEPTO").setValue(*r.depto);
        if (r.custos)
            ds.fieldByName("CUSTOS").setValue(*r.custos);
    });
    Entra4.fieldByName("CUSTOS").onValidate.add(this, [this](Field &f) {
        if (!f.isNull() && !nomeFinanceiro(QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"), f.asLargeInt()))
            recusa(Prompter::Kind::Error, QStringLiteral("Natureza de Operação não Cadastrada"));
    });
    Entra4.fieldByName("DEPTO").onValidate.add(this, [this](Field &f) {
        if (!f.isNull() && !nomeFinanceiro(QStringLiteral("DEPARTAMENTO"), QStringLiteral("DEPTO"), f.asLargeInt()))
            recusa(Prompter::Kind::Error, QStringLiteral("Departamento não Cadastrada"));
    });
    Entra4.afterPost.add(this, [this](Dataset &ds) { releCabecalho(ds); });
    Entra4.afterDelete.add(this, [this](Dataset &ds) { releCabecalho(ds); });
}

void TCad_Entrada::releCabecalho(Dataset &detalhe)
{
    const QVariant chave = detalhe.isEmpty() ? QVariant() : detalhe.fieldByName("SEQUENCIA").value();
    const bool estavaAberto = detalhe.active();
    AbreEntrada(NumeroAtual());
    if (!estavaAberto)
        return;
    if (!detalhe.active())
        detalhe.open();
    else
        detalhe.refresh();
    if (chave.isValid() && !chave.isNull())
        detalhe.locate(QStringLiteral("SEQUENCIA"), chave);
}
