/*
 * Turns the quotation on screen into an XML file for the marketplace. EnviarXML composes the lines
 * first, then works out the file name, writes the file and reports its path; the setting
 * BionexoXtr selects both the layout and the naming scheme through ListaDeRequisicoes. Header
 * values come from the Pedido dataset and items from PedidoItem, read by row number so that the
 * cursor on screen stays put. Settings are loaded once by the constructor, and refusals go through
 * recusa, after which the code relies on not being resumed.
 */
#include "purchasing/RequisicaoBionexo.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "impressora/Cp1252.h"
#include "purchasing/TCad_Pedido.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

using Kind = Prompter::Kind;

// A field missing from the dataset reads as empty text, the same as an empty field, so callers
// need no check of their own.
QString campo(const Dataset &d, const char *nome)
{
    const Field *f = d.findField(QLatin1String(nome));
    return f ? f->asString() : QString();
}

QString data(const QVariant &v)
{
    return v.isNull() ? QString() : Convert::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

QString elemento(const char *tag, const QString &valor)
{
    // Both arguments go in with a single arg call, so a "%1" or "%2" inside the value is left as
    // it is and not replaced in a second pass.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), RequisicaoBionexo::Escapa(valor));
}

QString ini(const IniFile *f, const char *chave)
{
    // A null ini file counts as an unset key, which lets the constructor pass on whatever the
    // context returns.
    return f ? f->readString(QStringLiteral("main"), QLatin1String(chave)).trimmed() : QString();
}

// An item's value read at row `linha` without moving the list's cursor.
struct Item {
    Dataset &d;
    int linha;
    QVariant valor(const char *nome) const
    {
        const Field *f = d.findField(QLatin1String(nome));
        return f ? d.valueAt(linha, *f) : QVariant();
    }
    // Gives the value as the file needs it: numbers with a decimal comma (12.5 becomes "12,5"),
    // dates as dd/MM/yyyy, and empty text for a null value or a missing field.
    QString texto(const char *nome) const
    {
        const Field *f = d.findField(QLatin1String(nome));
        if (!f)
            return {};
        const QVariant v = d.valueAt(linha, *f);
        if (!v.isValid() || v.isNull())
            return {};
        switch (f->dataType()) {
        case FieldType::Numeric: return Convert::toDecimal(v).toString().replace(u'.', u',');
        // Fifteen significant digits hide binary rounding: a sum of 0.1 and 0.2 comes out as
        // "0,3".
        case FieldType::Float: return QString::number(Convert::toDouble(v), 'g', 15).replace(u'.', u',');
        case FieldType::Date:
        case FieldType::DateTime: return data(v);
        default: return Convert::toString(v);
        }
    }
};

} // namespace

RequisicaoBionexo::RequisicaoBionexo(TCad_Pedido &cotacao, TDados &dados) : m_cot(cotacao), m_dados(dados)
{
    // Trimming and upper-casing here lets ListaDeRequisicoes compare with plain "N" and "F".
    BionexoXtr = LeParametroEmpresa(QStringLiteral("BIONEXOXTR")).trimmed().toUpper();
    // Only an upper-case "S" turns the delivery schedule on; any other value leaves it out of the
    // request layout.
    ProgramacaoEntrega = LeParametroEmpresa(QStringLiteral("ProgramacaoEntrega"), QStringLiteral("S")).trimmed() == u"S";
    const ContextoSistema &ctx = dados.contexto();
    CnpjComprador = ini(ctx.IniUsuario(), "cnpjcomprador");
    UnidadeBionexo = ini(ctx.IniConfig(), "unidadebionexo");
}

bool RequisicaoBionexo::ListaDeRequisicoes() const
{
    return BionexoXtr == u"N" || BionexoXtr == u"F";
}

QString RequisicaoBionexo::Escapa(const QString &texto)
{
    QString s = texto;
    // The ampersand has to go first. Replaced last, it would also hit the entities just made,
    // turning "<" into "&amp;lt;".
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    return s;
}

QString RequisicaoBionexo::cnpjEmpresa() const
{
    Dataset &emp = m_dados.Empresas();
    // Without an open company dataset holding a row the result is empty, and the file goes out
    // with an empty tax number instead of failing.
    return emp.active() && !emp.isEmpty() ? campo(emp, "CNPJ").trimmed() : QString();
}

QStringList RequisicaoBionexo::Linhas() const
{
    // The deadline is checked before either layout is composed because both use it as the delivery
    // date of items that have none of their own.
    if (m_cot.Pedido.fieldByName("PRAZO").isNull())
        recusa(Kind::Error, QStringLiteral("Favor preencher o Campo \"Prod. para\", que se refere ao\r"
                                           "prazo (programação de entrega) dos produtos pelo fornecedor"));
    return ListaDeRequisicoes() ? linhasRequisicoes() : linhasPedido();
}

QStringList RequisicaoBionexo::linhasRequisicoes() const
{
    const Dataset &p = m_cot.Pedido;
    // The buyer's tax number from the user's settings wins over the company's own. The header
    // elements are followed by the products, and the tags opened here are closed at the end of the
    // method.
    QStringList l{QStringLiteral("<Requisicoes>"), QStringLiteral("<Requisicao>"),
                  QStringLiteral("<Tp_Movimento>I</Tp_Movimento>"),
                  elemento("Dt_Gravacao", Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
                  elemento("Cd_Comprador", CnpjComprador.isEmpty() ? cnpjEmpresa() : CnpjComprador)};
    // With no unit configured the element is left out altogether, not written empty.
    if (!UnidadeBionexo.isEmpty())
        l << elemento("Cd_Unidade", UnidadeBionexo);
    // The requester chosen on the quotation; the logged user when none was.
    QString solicitante = campo(p, "CODIGO");
    if (solicitante.trimmed().isEmpty())
        solicitante = m_dados.contexto().UsuarioEmUso;
    l << elemento("Cd_Requisicao", campo(p, "NUMERO"))
      << elemento("Dt_Requisicao", data(p.fieldByName("DATA").value()))
      << elemento("Cd_Usuario_Solicitante", solicitante)
      << elemento("Ds_Observacao", campo(p, "OBSERVACAOINTERNET")) << QStringLiteral("<Produtos_Requisicao>");
    const QString prazo = data(p.fieldByName("PRAZO").value());
    Dataset &itens = m_cot.PedidoItem;
    // A closed item list counts as zero rows, which gives a file with an empty product block.
    const int n = itens.active() ? itens.recordCount() : 0;
    for (int i = 0; i < n; ++i) {
        const Item it{itens, i};
        // An item authorised with "0" was turned down and is not requested. The test is on text,
        // so an empty quantity passes it.
        if (it.texto("QTDEAUTORIZ") == u"0")
            continue;
        // The item's own delivery date takes precedence; the quotation's deadline fills in below
        // when this is empty.
        const QString entrega = it.texto("ENTREGA").trimmed();
        l << QStringLiteral("<Produto_Requisicao>") << elemento("Cd_Produto", it.texto("CODPUBLICO"))
          << elemento("Ds_Produto", TiraCaracteresEspeciais(it.texto("A_NOME").trimmed()))
          << elemento("Ds_Unidade", it.texto("NOMEMEDIDA").trimmed()) << elemento("Qt_Estoque", it.texto("SALDOCCUSTO"))
          << QStringLiteral("<Qt_Consumo>0</Qt_Consumo>") << QStringLiteral("<Ds_Observacao_Produto></Ds_Observacao_Produto>")
          << QStringLiteral("<Entregas>") << QStringLiteral("<Entrega>")
          << elemento("Dt_Entrega", entrega.isEmpty() ? prazo : entrega) << elemento("Qt_Entrega", it.texto("QTDEAUTORIZ"))
          << QStringLiteral("</Entrega>") << QStringLiteral("</Entregas>") << QStringLiteral("</Produto_Requisicao>");
    }
    l << QStringLiteral("</Produtos_Requisicao>") << QStringLiteral("</Requisicao>") << QStringLiteral("</Requisicoes>");
    return l;
}

QStringList RequisicaoBionexo::linhasPedido() const
{
    const Dataset &p = m_cot.Pedido;
    // The extra fields, both in the header and per item, are written only when this setting is
    // "S".
    const bool extras = m_cot.CampoExtraBioNexo.trimmed() == u"S";
    auto extra = [](QStringList &l, const QString &nome, const QString &valor) {
        l << QStringLiteral("<Campo_Extra>") << elemento("Nome", nome) << elemento("Valor", valor)
          << QStringLiteral("</Campo_Extra>");
    };
    QStringList l{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), QStringLiteral("<Pedido layout='WA'>"),
                  QStringLiteral("<Cabecalho>"), elemento("Requisicao", campo(p, "NUMERO"))};
    const QString titulo = campo(p, "TITULO");
    l << (titulo.isEmpty() ? QStringLiteral("<Titulo_Pdc>Cotação de Material e Medicamentos</Titulo_Pdc>")
                           : elemento("Titulo_Pdc", titulo));
    l << QStringLiteral("<Id_Forma_Pagamento>11</Id_Forma_Pagamento>");
    // Without an offer deadline the quotation closes on the day after Agora: composed on
    // 31/12/2024, it says 01/01/2025. Agora is set when the object is built, not when the file is
    // written.
    const QVariant validade = p.fieldByName("VALIDADE").value();
    l << elemento("Data_Vencimento", validade.isNull() ? Agora.date().addDays(1).toString(QStringLiteral("dd/MM/yyyy"))
                                                       : data(validade));
    l << QStringLiteral("<Hora_Vencimento>10:00</Hora_Vencimento>") << QStringLiteral("<Moeda>Reais</Moeda>");
    const QString obs = campo(p, "OBSERVACAOINTERNET").trimmed();
    l << (obs.isEmpty() ? QStringLiteral("<Observacao>Não aceitamos produto com vencimento menor que 6 meses</Observacao>")
                        : elemento("Observacao", obs));
    if (extras) {
        Dataset &emp = m_dados.Empresas();
        extra(l, QStringLiteral("CENTROCUSTO"), emp.active() && !emp.isEmpty() ? campo(emp, "ANS").trimmed() : QString());
        // The stock comes from the quotation when its stock field is visible; otherwise the number
        // held in w_NumFarmacia stands for it.
        extra(l, QStringLiteral("LOCALESTOQUE"),
              m_cot.EstoqueVisivel ? campo(p, "ESTOQUE") : QString::number(m_dados.w_NumFarmacia));
    }
    l << QStringLiteral("</Cabecalho>") << QStringLiteral("<Itens_Requisicao>");
    const QString prazo = data(p.fieldByName("PRAZO").value());
    Dataset &itens = m_cot.PedidoItem;
    const int n = itens.active() ? itens.recordCount() : 0;
    for (int i = 0; i < n; ++i) {
        const Item it{itens, i};
        const QString autorizado = it.texto("QTDEAUTORIZ");
        if (autorizado == u"0")
            continue;
        // The first quantity that is filled in counts: authorised, then QTDE, then SOLICITADO.
        // With nothing authorised and QTDE 24, the item asks for 24. An authorised "0" never gets
        // here, so it cannot fall back to the others.
        QString quantidade = autorizado;
        if (quantidade.isEmpty())
            quantidade = it.texto("QTDE");
        if (quantidade.isEmpty())
            quantidade = it.texto("SOLICITADO");
        const QString nome = it.texto("A_NOME").trimmed();
        // PadraoSede decides which code identifies the product: the public one or CODIGOMM.
        l << QStringLiteral("<Item_Requisicao>")
          << elemento("Codigo_Produto", m_cot.PadraoSede ? it.texto("CODPUBLICO").trimmed() : it.texto("CODIGOMM"))
          << elemento("Descricao_Produto", TiraCaracteresEspeciais(nome)) << elemento("Quantidade", quantidade);
        if (ProgramacaoEntrega) {
            // The raw value is read so that null can be told from a date; a null or missing one
            // takes the quotation's deadline. The single delivery carries the item's whole
            // quantity.
            const QVariant entrega = it.valor("ENTREGA");
            l << QStringLiteral("<Programacao_Entrega>") << elemento("Data", entrega.isNull() ? prazo : data(entrega))
              << elemento("Quantidade", quantidade) << QStringLiteral("</Programacao_Entrega>");
        }
        if (extras) {
            // The extra field keeps the name as registered, while Descricao_Produto above has
            // passed through TiraCaracteresEspeciais.
            extra(l, QStringLiteral("DESCPROD"), nome);
            extra(l, QStringLiteral("MEDIDA"), it.texto("NOMEMEDIDA").trimmed());
            extra(l, QStringLiteral("GRUPOPROD"), it.texto("BIONEXO").trimmed());
        }
        l << QStringLiteral("</Item_Requisicao>");
    }
    l << QStringLiteral("</Itens_Requisicao>") << QStringLiteral("</Pedido>");
    return l;
}

QString RequisicaoBionexo::NomeArquivo() const
{
    const Dataset &p = m_cot.Pedido;
    const QString numero = campo(p, "NUMERO");
    // Number and date follow each other without a separator: quotation 4711 of 5 March 2024 ends
    // in "_471105032024.xml", inside the "xml" subfolder of the general folder.
    if (ListaDeRequisicoes()) {
        QString pasta = m_cot.PastaBioNexoGeral.trimmed();
        if (!pasta.endsWith(u'/'))
            pasta += u'/';
        const QDate dia = p.fieldByName("DATA").asDate();
        return pasta + QStringLiteral("xml/REQ_") + cnpjEmpresa() + u'_' + numero + dia.toString(QStringLiteral("ddMMyyyy"))
            + QStringLiteral(".xml");
    }
    // The user's folder comes first, then the general one, then the parent of the working
    // directory. Only that last one gets a slash here, so a configured folder must bring its own.
    QString pasta = m_cot.PastaBioNexoUsuario.trimmed();
    if (pasta.isEmpty())
        pasta = m_cot.PastaBioNexoGeral.trimmed();
    if (pasta.isEmpty()) {
        QDir acima = QDir::current();
        acima.cdUp();
        pasta = acima.absolutePath() + u'/';
    }
    return pasta + QStringLiteral("PDA_WA_") + numero + QStringLiteral(".xml");
}

void RequisicaoBionexo::GravaTexto(const QString &arquivo, const QStringList &linhas)
{
    const QFileInfo info(arquivo);
    if (!info.absoluteDir().exists())
        recusa(Kind::Error, QStringLiteral("A pasta %1 não existe.\rNenhum arquivo foi gravado.")
                                .arg(QDir::toNativeSeparators(info.absolutePath())));
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves an earlier file of the same name intact.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(Cp1252::linhas(linhas)) < 0 || !f.commit())
        recusa(Kind::Error, QStringLiteral("Não foi possível gravar o arquivo %1:\r%2")
                                .arg(QDir::toNativeSeparators(info.absoluteFilePath()), f.errorString()));
}

QString RequisicaoBionexo::EnviarXML()
{
    // Composing comes first, so a refused quotation never touches the disk.
    const QStringList linhas = Linhas();
    // Made absolute once, so the file written, the message and the returned name agree.
    const QString arquivo = QFileInfo(NomeArquivo()).absoluteFilePath();
    GravaTexto(arquivo, linhas);
    Prompter::current().message(Kind::Information, QStringLiteral("XML criado com sucesso em ") + arquivo,
                                Prompter::Ok);
    return arquivo;
}
