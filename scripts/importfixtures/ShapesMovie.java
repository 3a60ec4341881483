import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.image.BufferedImage;
import java.awt.Dimension;
import java.awt.Polygon;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Rectangle2D;
import java.awt.geom.RoundRectangle2D;
import java.io.File;
import javax.imageio.ImageIO;
import org.freehep.graphicsio.swf.SWFGraphics2D;

// One frame of four filled shapes, no lines: a square, a circle, a triangle and a rounded bar,
// each in a colour of its own; written as a Flash movie by FreeHEP (the first argument) and
// drawn by Java's own 2-D renderer into a PNG picture (the second, when given).
public class ShapesMovie {
    static final Color[] COLOURS = {new Color(0x33, 0x66, 0xCC), new Color(0xCC, 0x33, 0x33),
                                    new Color(0x22, 0x99, 0x44), new Color(0xEE, 0xAA, 0x11)};
    static final Shape[] SHAPES = {new Rectangle2D.Double(20, 20, 100, 100), new Ellipse2D.Double(180, 20, 110, 110),
                                   new Polygon(new int[] {40, 140, 90}, new int[] {220, 220, 140}, 3),
                                   new RoundRectangle2D.Double(170, 160, 130, 50, 30, 30)};

    static void draw(Graphics2D g) {
        for (int i = 0; i < SHAPES.length; ++i) {
            g.setColor(COLOURS[i]);
            g.fill(SHAPES[i]);
        }
    }

    public static void main(String[] args) throws Exception {
        SWFGraphics2D g = new SWFGraphics2D(new File(args[0]), new Dimension(320, 240));
        g.startExport();
        draw(g);
        g.endExport();
        if (args.length > 1) {
            BufferedImage picture = new BufferedImage(320, 240, BufferedImage.TYPE_INT_RGB);
            Graphics2D p = picture.createGraphics();
            p.setColor(Color.WHITE);
            p.fillRect(0, 0, 320, 240);
            draw(p);
            p.dispose();
            ImageIO.write(picture, "png", new File(args[1]));
        }
    }
}
