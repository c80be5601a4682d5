/*
 * Builds the expense sheet from the two stock queries and sends it out. w_ImprimeClick drives it:
 * MontaFichaGastos runs the query, ProdutosDaFicha folds exit and return lines into one entry per
 * product, and FichaGastos::Linhas turns header and products into RichEdit1. That text then goes
 * to the raw port as bytes or to the ImprimeRelatorio hook. The walk over the lines moves the same
 * datasets the grids show, so the closing steps rewind them.
 */
#include "patientcare/TAuditConta.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "impressora/PortaImpressora.h"

#include <QHash>

QList<FichaGastos::Produto> TAuditConta::ProdutosDaFicha()
{
    QList<FichaGastos::Produto> produtos;
    // Holds each product's index in the list, not a pointer, because an append may move the
    // elements.
    QHash<qint64, qsizetype> posicao;
    Query preco(m_zelva);
    preco.setSql(QStringLiteral("Select PRECOULTCOMPRA from Produtos where NUMERO = :numero"));
    Query amb(m_fatura), inter(m_fatura);
    amb.setSql(QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE) AS QUANTIDADE, SUM(TOTAL) AS TOTAL\n"
                              "FROM CPS3\n"
                              "WHERE CODIGOMM=:CODIGOMM AND ((DATA>=:DATA1) AND (DATA<=:DATA2))\n"
                              "GROUP BY CODIGOMM"));
    inter.setSql(QStringLiteral("SELECT CODIGOMM, SUM(QUANTIDADE) AS QUANTIDADE, SUM(TOTAL) AS TOTAL\n"
                                "FROM INTER32\n"
                                "WHERE CODIGOMM=:CODIGOMM AND ((A_DATA>=:DATA1) AND (A_DATA<=:DATA2))\n"
                                "GROUP BY CODIGOMM"));
    // Finds the product's entry or creates it from the current line, so name, lot and expiry come
    // from the first line seen. Exits of 3 and 2 and a return of 1 for one product give a single
    // entry with saida 5 and devolucao 1. Use the returned reference at once: the next append can
    // invalidate it.
    const auto novo = [&](const Dataset &ds, const QString &campoNumero) -> FichaGastos::Produto & {
        const qint64 numero = ds.fieldByName(campoNumero).asLargeInt();
        const auto it = posicao.constFind(numero);
        if (it != posicao.constEnd())
            return produtos[*it];
        FichaGastos::Produto p;
        p.numero = ds.fieldByName(campoNumero).asString();
        p.nome = ds.fieldByName("A_NOME").asString();
        p.classe = ds.fieldByName("TIPO").asInteger();
        p.lote = ds.fieldByName("LOTE").asString().trimmed();
        const Field &validade = ds.fieldByName("VALIDADE");
        p.validade = validade.isNull() ? QDate() : validade.asDate();
        // Only the all-accounts layout prints the prices and the bill.
        if (w_TodasContas) {
            preco.close();
            preco.setParam(QStringLiteral("numero"), numero);
            preco.open();
            // Rounds to two places with ties away from zero, so 2.345 becomes 2.35. A number with
            // no row in Produtos keeps the default price.
            if (!preco.eof())
                p.precoUltCompra = preco.field(0).asDecimal().rounded(2, Decimal::Rounding::HalfAwayFromZero);
            // The sums of CPS3 and INTER32 are added together. With GROUP BY, a product without
            // lines in the period gives no row, and the eof test then leaves its totals as they
            // were.
            for (Query *q : {&amb, &inter}) {
                q->close();
                q->setParam(QStringLiteral("CODIGOMM"), numero);
                q->setParam(QStringLiteral("DATA1"), w_Inicio);
                q->setParam(QStringLiteral("DATA2"), w_Fim);
                q->open();
                if (!q->eof()) {
                    p.quantidadeFaturada += q->field(1).asDecimal();
                    p.totalFaturado += q->field(2).asDecimal();
                }
            }
        }
        posicao.insert(numero, produtos.size());
        produtos.append(p);
        return produtos.last();
    };
    if (ConsultaSaida.active())
        for (ConsultaSaida.first(); !ConsultaSaida.eof(); ConsultaSaida.next())
            novo(ConsultaSaida, QStringLiteral("NUMERO")).saida += ConsultaSaida.fieldByName("QUANTIDADE").asDecimal();
    // A product that was returned but not issued has no entry yet and is appended after the issued
    // ones.
    if (ConsultaDevolucao.active())
        for (ConsultaDevolucao.first(); !ConsultaDevolucao.eof(); ConsultaDevolucao.next())
            novo(ConsultaDevolucao, QStringLiteral("NUMERO2")).devolucao +=
                ConsultaDevolucao.fieldByName("QUANTIDADE").asDecimal();
    return produtos;
}

void TAuditConta::MontaFichaGastos()
{
    // The sheet is made from the open stock datasets, so the query has to run before
    // ProdutosDaFicha.
    w_ProcessaClick();
    FichaGastos::Cabecalho c;
    c.todasContas = w_TodasContas;
    c.inicio = w_Inicio;
    c.fim = w_Fim;
    // The all-accounts header carries just the period; with no attendance loaded, the typed number
    // is added and the patient data stays blank.
    if (!c.todasContas && Paciente.active() && !Paciente.isEmpty()) {
        c.atendimento = Edit1.trimmed();
        c.paciente = Paciente1.active() && !Paciente1.isEmpty() ? Paciente1.fieldByName("A_NOME").asString() : QString();
        c.medico = Paciente.fieldByName("NOMEMEDICO").asString();
        c.admissao = Paciente.fieldByName("A_DATAFAT").isNull()
            ? QDate()
            : Paciente.fieldByName("A_DATAFAT").asDate();
        const Field &hora = Paciente.fieldByName("A_HORA");
        c.horaAdmissao = hora.isNull() ? QString() : hora.asDateTime().time().toString(QStringLiteral("HH:mm"));
        c.convenio = Paciente.fieldByName("NOMECONVENIO").asString();
        c.cid = Paciente.fieldByName("A_CID").asString();
    } else if (!c.todasContas) {
        c.atendimento = Edit1.trimmed();
    }
    RichEdit1 = FichaGastos::Linhas(c, ProdutosDaFicha());
    emit alterado();
}

QByteArray TAuditConta::BytesImpressoraTexto(const QDateTime &agora) const
{
    const QByteArray condensado("\x1B\x12", 2);
    QByteArray b = condensado + "\r\n";
    b += Cp1252::linhas(RichEdit1);
    // The hook wins when it is set; otherwise the name comes from the open Vendedor row, and is
    // blank when there is none.
    const QString usuario = NomeUsuario ? NomeUsuario()
                                        : (m_dados && m_dados->Vendedor().active() && !m_dados->Vendedor().isEmpty()
                                               ? m_dados->Vendedor().fieldByName("A_NOME").asString()
                                               : QString());
    b += Cp1252::linha(QStringLiteral("Emissao:") + agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                       + agora.time().toString(QStringLiteral("HH:mm")) + QString(35, u' ') + CompletaDireita(usuario, 15));
    b += condensado + "\r\n";
    b += "\r\n";
    return b;
}

void TAuditConta::saidaImpressoraTexto()
{
    // The whole job is made before the port opens, so a port that fails gets nothing.
    const QByteArray bytes = BytesImpressoraTexto(QDateTime::currentDateTime());
    PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
    try {
        porta.abre();
        porta.escreve(bytes);
        porta.fecha();
    } catch (const ErroPorta &e) {
        recusa(Prompter::Kind::Error, QStringLiteral("Erro de entrada/saída na impressora: ") + QString::fromStdString(e.what()));
    }
}

void TAuditConta::w_ImprimeClick()
{
    MontaFichaGastos();
    QString tipo;
    if (TipoImpressora)
        tipo = TipoImpressora();
    else if (ContextoSistema::existe() && ContextoSistema::atual().IniUsuario())
        tipo = ContextoSistema::atual().IniUsuario()->readString(QStringLiteral("impressao"), QStringLiteral("tipoprint"), {});
    // With this type the sheet leaves for the port only when CheckBox1 is ticked; otherwise it
    // just stays in RichEdit1. Other types, an empty one included, go to the hook, which gets
    // CheckBox1 as its direct-print flag.
    if (tipo == u"dos") {
        if (CheckBox1)
            saidaImpressoraTexto();
    } else if (ImprimeRelatorio) {
        ImprimeRelatorio(RichEdit1, CheckBox1);
    }
    // ProdutosDaFicha left the open datasets past their last line.
    if (ConsultaSaida.active())
        ConsultaSaida.first();
    if (ConsultaDevolucao.active())
        ConsultaDevolucao.first();
    if (m_dados && !Edit1.trimmed().isEmpty()) {
        // The treatment is located after the reopening, which would otherwise lose the chosen row.
        reabreTratamentos();
        if (!w_Tratamento.trimmed().isEmpty())
            m_dados->Inter2().locate(QStringLiteral("TRATAMENTO"), w_Tratamento.trimmed().toLongLong());
    }
    if (AbaDrenarVisivel) {
        // Shown by the program, not by the user: the page's own opening does not run again.
        NotaMed.close();
        Evolucao.close();
        // MudaAba does not run on this path, so the current page is recorded by hand for the next
        // page change.
        m_aba = Aba::Drenar;
        emit mostraAba(Aba::Drenar);
    }
    emit alterado();
}
