// The entry's service lines (ENTRA_SERVICOS) and which lower tab reads which detail.

#include "receiving/TCad_Entrada.h"

#include "base/SilentAbort.h"
#include "data/FieldType.h"
#include "documento/UnidadeDeTrabalho.h"

void TCad_Entrada::montaPaginasInferiores()
{
    montaServicos();
    montaDistribuicao();
}

void TCad_Entrada::montaServicos()
{
    // The header's net value is the database's: shown beside the service taxes, never typed.
    Entra1.addField(QStringLiteral("LIQUIDO")).setReadOnly(true);
    for (const char *imposto : {"IRRF", "VALORPIS", "VALORCOFINS", "CSLL", "ISS", "INSS"})
        Entra1.addField(QString::fromLatin1(imposto)).setDisplayFormat(QStringLiteral("#,##0.00"));

    Servicos.setObjectName(QStringLiteral("Servicos"));
    Servicos.setSelectSql(QStringLiteral("SELECT * FROM ENTRA_SERVICOS\nWHERE ENTRADA = :NUMERO\nORDER BY SEQUENCIA\nASC"));
    Servicos.setTable(QStringLiteral("ENTRA_SERVICOS"), QStringLiteral("SEQUENCIA"));
    Servicos.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_ENTRA_SERVICOS"));
    Servicos.setCommitAfterPost(true);
    // A service line and the header's totals it changes are committed together.
    UnidadeDeTrabalho::porGravacao(Servicos);
    Servicos.setMaster(&Entra1);
    struct Coluna {
        const char *campo, *rotulo, *formato;
        int largura;
    };
    for (const Coluna &c : {Coluna{"SEQUENCIA", "Sequencia", "", 10}, Coluna{"ATIVIDADEFEDERAL", "Cod. da Atividade", "", 18},
                            Coluna{"DESCRICAO", "Descrição do Serviço", "", 50}, Coluna{"QUANTIDADE", "Quantidade", "#,##0", 12},
                            Coluna{"UNITARIO", "Unitário", "#,##0.00", 12}, Coluna{"DESCONTO", "Desconto", "#,##0.00", 12},
                            Coluna{"LIQUIDO", "Líquido", "#,##0.00", 12}}) {
        Field &f = Servicos.addField(QString::fromLatin1(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
        if (*c.formato)
            f.setDisplayFormat(QString::fromLatin1(c.formato));
    }
    Servicos.addField(QStringLiteral("ENTRADA")).setRequired(true);
    Servicos.fieldByName("QUANTIDADE").setRequired(true);
    Servicos.fieldByName("UNITARIO").setRequired(true);
    Servicos.fieldByName("LIQUIDO").setReadOnly(true);
    Servicos.fieldByName("SEQUENCIA").setReadOnly(true);

    // A service line counts in the entry's total, so a locked entry keeps its services as
    // it keeps its lines, instalments and apportionment.
    GuardasDetalhes().instala(ParteDocumento::Linha, Servicos, this, [this] { return Estado(); });
    Servicos.afterInsert.add(this, [this](Dataset &ds) {
        ds.fieldByName("ENTRADA").setValue(NumeroAtual());
        ds.fieldByName("QUANTIDADE").setValue(1);
        ds.fieldByName("DESCONTO").setValue(0);
    });
    Servicos.fieldByName("ATIVIDADEFEDERAL").onValidate.add(this, [this](Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        const QString descricao = ServicosATIVIDADEFEDERALValidate(f.asString());
        Servicos.fieldByName("DESCRICAO").setValue(descricao);
    });
    Servicos.afterPost.add(this, [this](Dataset &ds) { servicoGravado(ds); });
    Servicos.afterDelete.add(this, [this](Dataset &ds) { servicoGravado(ds); });
}

void TCad_Entrada::servicoGravado(Dataset &ds)
{
    // The header's total counts the service lines: it is brought up to date at once, so the
    // net value, the first instalment and the apportionment start from what was typed.
    const QVariant chave = ds.isEmpty() ? QVariant() : ds.fieldByName("SEQUENCIA").value();
    CalculaTotaisEntrada();
    AbreEntrada(NumeroAtual());
    if (!ds.active())
        ds.open();
    else
        ds.refresh();
    if (chave.isValid() && !chave.isNull())
        ds.locate(QStringLiteral("SEQUENCIA"), chave);
}

void TCad_Entrada::GridServicosEditButtonClick()
{
    if (!consulta || !Servicos.active())
        return;
    const std::optional<QVariant> escolhido = consulta(QStringLiteral("ATIVIDADEFEDERAL"), {});
    if (!escolhido)
        return;
    // The list holds "nn.nn"; the line keeps the four digits.
    const QString codigo = escolhido->toString().trimmed();
    if (!Servicos.isEditing())
        Servicos.isEmpty() ? Servicos.append() : Servicos.edit();
    Servicos.fieldByName("ATIVIDADEFEDERAL").setValue(codigo.mid(0, 2) + codigo.mid(3, 2));
}

void TCad_Entrada::PageControl2Change(const QString &pagina)
{
    const bool rateio = pagina == u"C. Custos/Nat. de Operação";
    const struct {
        Dataset *ds;
        bool mostrado;
    } detalhes[] = {{&Entra3, pagina == u"Parcelas"},
                    {&Entra4, rateio},
                    {&Distribuicao, rateio},
                    {&Servicos, pagina == u"Serviços"}};
    for (const auto &d : detalhes) {
        if (d.mostrado && !d.ds->active() && NumeroAtual() > 0)
            d.ds->open();
        else if (!d.mostrado && d.ds->active() && !d.ds->isEditing())
            d.ds->close();
    }
}
