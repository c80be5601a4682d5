/*
 * Labels the contents' fields, then builds a group box holding the grid and the optional help
 * text. It neither opens the dataset nor places the box in a layout; both are left to the caller.
 */
#include "documento/ConteudoKitWindow.h"

#include "documento/ConteudoKit.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

QGroupBox *PainelConteudoKit(QWidget *pai, ConteudoKit &conteudo, const QStringList &colunas, const QString &ajuda)
{
    const std::pair<const char *, const char *> titulos[] = {{"CODIGO", "Cod."},
                                                            {"A_NOME", "Descrição do Produto"},
                                                            {"QUANTIDADE", "Quant."},
                                                            {"TOTAL", "Total"},
                                                            {"DISPENSAR", "Dispensar?"}};
    // All five fields get their titles, whichever of them `colunas` shows. The titles are decoded
    // as UTF-8 for their accents, while the field names are plain Latin-1.
    for (const auto &[campo, titulo] : titulos)
        conteudo.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    auto *caixa = new QGroupBox(pai);
    caixa->setObjectName(QStringLiteral("GroupBoxConteudoKit"));
    auto *lc = new QVBoxLayout(caixa);
    auto *grade = new DBGrid(caixa);
    grade->setObjectName(QStringLiteral("DBGridConteudoKit"));
    grade->setReadOnly(true);
    grade->setDataset(&conteudo);
    grade->setColumns(colunas);
    PintaGradeZebrada(*grade);
    lc->addWidget(grade);
    if (!ajuda.isEmpty())
        lc->addWidget(new QLabel(ajuda, caixa));
    return caixa;
}
